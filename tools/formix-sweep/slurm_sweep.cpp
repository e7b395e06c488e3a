/*
 * Makes a sweep as a Slurm job array: it prepares and locks the folder, finds the runs that still
 * lack a row, cuts the design into tasks, writes the batch script and submits it if asked. When
 * told to wait, it polls squeue until the job has ended, then merges the task rows and reports on
 * missing runs. The folder carries the state from one call to the next: its rows decide which
 * tasks are left out, and the number of its task files moves the progress bar.
 */
#include "tools/formix-sweep/slurm_sweep.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <set>
#include <thread>

#include "tools/common/exact_number.h"
#include "tools/common/progress_bar.h"
#include "tools/common/stop_signals.h"
#include "tools/common/whole_file.h"
#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/folder_lock.h"
#include "tools/formix-sweep/merge_tasks.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/run_pool.h"
#include "tools/formix-sweep/slurm_batch.h"
#include "tools/formix-sweep/slurm_config.h"

namespace fs = std::filesystem;

namespace {

// The first line of what a program said.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Runs `program` with `words` to its end; false with the reason when it cannot start.
bool runToEnd(const std::string& program, const std::vector<std::string>& words,
              FinishedRun& result, std::string& error) {
  RunPool pool(program, 1, std::nullopt);
  if (!pool.start(0, words, error)) return false;
  // wait() can come back with nothing finished, so it is asked again until the one program started
  // here is in the list.
  std::vector<FinishedRun> finished;
  while (finished.empty()) finished = pool.wait();
  result = std::move(finished.front());
  return true;
}

// A scontrol that cannot start, fails or names no size does not stop the sweep: the default is
// used and a note says so.
std::uint64_t clusterMaxArraySize() {
  FinishedRun config;
  std::string error;
  if (runToEnd("scontrol", {"show", "config"}, config, error) && config.exitCode == 0)
    if (const auto size = maxArraySizeIn(config.out)) return *size;
  note("the cluster's MaxArraySize cannot be read (scontrol show config): Slurm's default " +
       std::to_string(defaultMaxArraySize) + " is assumed");
  return defaultMaxArraySize;
}

// The mean estimated seconds of a run, over up to a hundred runs spread over the design.
double secondsPerRun(const SweepDesign& design) {
  // i * runs / looks spreads the looks evenly: of 250 runs it takes 0, 2, 5, 7 and so on up to
  // 247. This matters because neighbouring runs can have like settings. The design must have at
  // least one run.
  const std::uint64_t runs = design.size(), looks = std::min<std::uint64_t>(runs, 100);
  double seconds = 0;
  for (std::uint64_t i = 0; i < looks; ++i)
    seconds += estimatedSeconds(design.run(i * runs / looks));
  return seconds / static_cast<double>(looks);
}

// The runs made already, in the folder's results and task rows; failed ones too unless retried.
bool doneRuns(const SweepFolder& folder, const SweepDesign& design, bool retryFailed,
              std::set<std::uint64_t>& done, std::string& error) {
  std::vector<Row> rows;
  if (!readRows(folder.results(), true, rows, error)) return false;
  // With an error code the iterator over a folder that cannot be opened is simply empty, where the
  // other form would throw.
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder.tasks(), missing))
    if (entry.path().extension() == ".json" && !readRows(entry.path().string(), false, rows, error))
      return false;
  for (const Row& row : rows) {
    const auto index = row["index"].get<std::uint64_t>();
    // The id must match as well as the index, so a row left from another design does not mark a
    // run as done. The set counts a run once even if it has a row both in the results and among
    // the tasks.
    if (index < design.size() && design.run(index).id == row["id"] &&
        (succeeded(row) || !retryFailed))
      done.insert(index);
  }
  return true;
}

// Counts the files without reading them, which keeps it cheap enough to repeat at every poll.
std::uint64_t taskFiles(const SweepFolder& folder) {
  std::uint64_t count = 0;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder.tasks(), missing))
    count += entry.path().extension() == ".json";
  return count;
}

// Whether Slurm still knows job `id` as pending or running: false once it has
// ended (squeue lists it no more, or no more knows it); unset when squeue fails.
std::optional<bool> jobGoesOn(const std::string& id, std::string& error) {
  FinishedRun queue;
  if (!runToEnd("squeue", {"--noheader", "--jobs", id, "--format", "%i"}, queue, error))
    return std::nullopt;
  // Without a header and with the format %i only job ids are printed, so blank output means that
  // nothing of the job is left in the queue.
  if (queue.exitCode == 0) return queue.out.find_first_not_of(" \n") != std::string::npos;
  if (queue.err.find("Invalid job id") != std::string::npos) return false;
  error = firstLine(queue.err);
  return std::nullopt;
}

// Waits for job `id` to end, showing the runs done. sbatch --wait asks the
// controller seldom (a job of seconds is seen ended only after tens of them):
// squeue is asked from a quarter of a second apart up to every two seconds.
int waitForJob(const SweepFolder& folder, const std::string& id, std::uint64_t runs,
               std::uint64_t doneBefore) {
  // Task files from earlier calls are already part of doneBefore and must not count twice: with 40
  // runs done, 30 files at the start and 50 now, the bar shows 40 + 50 - 30 = 60.
  const std::uint64_t filesBefore = taskFiles(folder);
  ProgressBar bar(stderr, runs, "runs");
  const auto update = [&] { bar.update(doneBefore + taskFiles(folder) - filesBefore); };
  const std::string goesOn = "the job goes on; when it has ended, formix-sweep " + folder.path +
                             " --merge gathers its rows (scancel " + id + " stops it)";
  auto pause = std::chrono::milliseconds(250);
  int failures = 0;
  for (;;) {
    std::string error;
    const std::optional<bool> running = jobGoesOn(id, error);
    // Looked at before the answer of squeue is used, so a stop is not reported as a failure to
    // ask. It ends only the waiting, and the message tells how to gather the rows or cancel the
    // job.
    if (stopSignalled()) endStopped(goesOn);
    if (running == false) break;
    // A single failed squeue is passed over, since the controller may be busy for a moment. The
    // count runs over the whole wait and a good answer does not reset it; the thirtieth failure
    // gives up.
    if (!running && ++failures >= 30)
      return failWith("cannot ask Slurm of job " + id + " (" + error + "); " + goesOn);
    update();
    std::this_thread::sleep_for(pause);
    // Whole milliseconds, growing by half: 250, 375, 562, 843, 1264, 1896, then 2000 from there
    // on. Short jobs are seen to end soon, and long ones do not burden the controller.
    pause = std::min(pause * 3 / 2, std::chrono::milliseconds(2000));
  }
  // Once more after the end, for the files written since the last poll.
  update();
  bar.finish();
  note("job " + id + " has ended");
  std::vector<Row> rows;
  if (const int merged = mergeTasks(folder, rows); merged != allSucceeded) return merged;
  return reportMissing(folder, rows);
}

int submit(const SweepCall& call, const SweepFolder& folder, const std::string& script,
           const BatchJob& job, std::uint64_t doneBefore) {
  // Comes before sbatch is started, as the check for a stop in waitForJob() relies on it.
  catchStopSignals();
  FinishedRun result;
  std::string error;
  if (!runToEnd("sbatch", {"--parsable", script}, result, error)) return failWith(error);
  // With --parsable sbatch prints the id, followed on some clusters by a semicolon and the
  // cluster's name: "1234;east" gives 1234.
  const std::string id = result.out.substr(0, result.out.find_first_of(";\n"));
  if (result.exitCode != 0 || id.empty()) {
    // sbatch names itself in its messages.
    const std::string said = firstLine(result.err);
    return failWith(said.rfind("sbatch:", 0) == 0 ? said : "sbatch: " + said);
  }
  if (call.options.wait) return waitForJob(folder, id, job.runs, doneBefore);
  std::printf("%s\n", id.c_str());
  // The id is all that goes to the standard output, so a script can capture it. A failed write
  // shows only after the flush, and by then the job is submitted, so the message has to name the
  // id.
  if (std::fflush(stdout) != 0 || std::ferror(stdout))
    return failWith("submitted job " + id + ", but cannot write its id to the standard output");
  note("submitted job " + id + " of " + counted(job.tasks.size(), "task") +
       "; when it has ended: formix-sweep " + folder.path + " --merge");
  return allSucceeded;
}

}  // namespace

// Leaves early in three cases: on a failure, when no run is left to make, and when only the script
// is wanted.
int runOnSlurm(const SweepCall& call, const Design& plan, const std::string& designPath) {
  const SweepOptions& options = call.options;
  const SweepFolder folder{fs::absolute(options.out).lexically_normal().string()};
  if (!plainPath(folder.path))
    return failWith("--out " + options.out +
                    ": a Slurm job needs a directory name of letters, digits and ./_-+");
  std::string error;
  FolderLock lock;
  std::optional<FolderDesign> kept;
  std::set<std::uint64_t> done;
  // The order matters, and the first failure skips the rest. The directories must exist before the
  // lock is taken in them, the lock comes before the design and rows are read, and the design is
  // kept only once the rows have proved readable. The lock object lives until the function
  // returns, so through any waiting too.
  if (!makeDirectory(folder.tasks(), error) || !makeDirectory(folder.path + "/slurm", error) ||
      (options.seriesEvery && !makeDirectory(folder.seriesFolder(), error)) ||
      !lock.take(folder.path, call.commandLine, error) ||
      !designForFolder(folder, plan, kept, error) ||
      !doneRuns(folder, kept->design, options.retryFailed, done, error) ||
      !keepFolderDesign(folder, *kept, error))
    return failWith(error);
  // From here on the folder's design counts, not `plan`, because the finished runs were matched
  // against it.
  const SweepDesign& design = kept->design;

  BatchJob job;
  job.runs = design.size();
  const std::uint64_t maxArraySize = clusterMaxArraySize();
  job.runsPerTask = options.runsPerTask
                        ? *options.runsPerTask
                        : runsPerTaskFor(job.runs, maxArraySize, secondsPerRun(design));
  // Rounded up, so the last task may be shorter: 1000 runs at 479 each make 3 tasks, the last of
  // 42 runs.
  const std::uint64_t tasks = (job.runs + job.runsPerTask - 1) / job.runsPerTask;
  if (tasks > maxArraySize)
    return failWith("--runs-per-task " + std::to_string(job.runsPerTask) + ": " +
                    counted(tasks, "task") + " do not fit the cluster's MaxArraySize of " +
                    std::to_string(maxArraySize) + "; give at least " +
                    std::to_string((job.runs + maxArraySize - 1) / maxArraySize));
  // A task is listed if at least one of its runs is not done. With 10 runs, 4 a task, and runs 0
  // to 3 and 5 done, tasks 1 and 2 remain. Tasks keep their numbers, since a task finds its runs
  // by multiplying its number by the runs per task.
  for (std::uint64_t task = 0; task < tasks; ++task)
    for (std::uint64_t index = task * job.runsPerTask;
         index < std::min(job.runs, (task + 1) * job.runsPerTask); ++index)
      if (!done.count(index)) {
        job.tasks.push_back(task);
        break;
      }
  if (job.tasks.empty()) {
    note("nothing to run: all " + counted(job.runs, "run") + " are done in " + folder.path);
    std::vector<Row> rows;
    if (!options.wait) return allSucceeded;
    // Even with nothing to run the rows are merged when waiting was asked for, as rows of an
    // earlier job may still lie in the tasks folder.
    if (const int merged = mergeTasks(folder, rows); merged != allSucceeded) return merged;
    return reportMissing(folder, rows);
  }

  job.sweepProgram = call.sweepProgram;
  // Absolute, so that the command does not depend on the directory in which a task starts.
  if (!designPath.empty()) job.taskWords.push_back(fs::absolute(designPath).string());
  job.taskWords.insert(job.taskWords.end(), options.designWords.begin(), options.designWords.end());
  if (options.force) job.taskWords.emplace_back("--force");
  if (options.retryFailed) job.taskWords.emplace_back("--retry-failed");
  if (options.timeout)
    job.taskWords.insert(job.taskWords.end(), {"--timeout", shortestText(*options.timeout)});
  if (options.seriesEvery)
    job.taskWords.insert(job.taskWords.end(),
                         {"--series-every", shortestText(*options.seriesEvery)});
  job.directory = folder.path;
  // 0 stands for no number given and becomes 100 tasks at once.
  job.limit = options.jobs ? options.jobs : 100;
  const std::string script = folder.path + "/sweep.sbatch";
  // Whole or not at all: a full disk leaves no empty script, and an older one as it was.
  WholeFile file(script);
  if (std::string why; !file.write(batchScript(job), why) || !file.commit(why))
    return failWith(script + ": cannot write the batch script: " + why);
  if (!options.submit) {
    const std::string each =
        job.runsPerTask == 1 ? "" : " of " + std::to_string(job.runsPerTask) + " runs";
    note("wrote " + script + ", an array of " + counted(job.tasks.size(), "task") + each +
         ": sbatch " + script);
    return allSucceeded;
  }
  // The bar's total is the whole design, so it starts from the runs already done.
  return submit(call, folder, script, job, done.size());
}
