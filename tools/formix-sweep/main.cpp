// formix-sweep: many runs of formix-run, on all cores or as a Slurm job array.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string_view>
#include <thread>

#include "platform/startup/version.h"
#include "tools/common/progress_bar.h"
#include "tools/formix-run/exact_number.h"
#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/result_row.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/results_table.h"
#include "tools/formix-sweep/run_pool.h"
#include "tools/formix-sweep/slurm_batch.h"
#include "tools/formix-sweep/sweep_options.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t runsWithoutForce = 1000000;

enum Exit { allSucceeded = 0, someFailed = 1, badUsage = 2 };

int failWith(const std::string& message) {
  std::fprintf(stderr, "formix-sweep: %s\n", message.c_str());
  return badUsage;
}

void note(const std::string& message) {
  std::fprintf(stderr, "formix-sweep: %s\n", message.c_str());
}

fs::path ownDirectory() {
  std::error_code failed;
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  return failed ? fs::path(".") : self.parent_path();
}

bool isProgram(const fs::path& path) {
  std::error_code failed;
  return fs::is_regular_file(path, failed) && ::access(path.c_str(), X_OK) == 0;
}

// The formix-run beside this program, where a build or an installation puts
// it, else the first one on PATH; empty when there is none.
std::string findFormixRun() {
  if (const fs::path beside = ownDirectory() / "formix-run"; isProgram(beside))
    return beside.string();
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // An empty entry is the current folder, as for the shell.
    if (const fs::path candidate = fs::path(folder.empty() ? "." : folder) / "formix-run";
        isProgram(candidate))
      return candidate.string();
    folders = colon == std::string_view::npos ? "" : folders.substr(colon + 1);
  }
  return {};
}

std::string resultsPath(const std::string& directory) { return directory + "/results.jsonl"; }
std::string taskPath(const std::string& directory, std::uint64_t index) {
  return directory + "/tasks/" + std::to_string(index) + ".json";
}

std::string seriesPath(const std::string& directory, std::uint64_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "/series/run-%06llu.csv",
                static_cast<unsigned long long>(index));
  return directory + name;
}

bool makeDirectory(const std::string& path, std::string& error) {
  std::error_code failed;
  fs::create_directories(path, failed);
  if (failed) error = path + ": cannot make the directory: " + failed.message();
  return !failed;
}

// What formix-run is given for run `index` of a sweep writing to `directory`.
std::vector<std::string> runArguments(const DesignRun& run, const SweepOptions& options) {
  std::vector<std::string> words = run.arguments();
  // The sweep's runs share the cores: each hashes its trace on one thread
  // beside its own, rather than on all.
  words.insert(words.end(), {"--summary", "json", "--workers", "1"});
  if (options.seriesEvery && !options.out.empty()) {
    char every[32];
    std::snprintf(every, sizeof every, "%.17g", *options.seriesEvery);
    words.insert(words.end(),
                 {"--series", seriesPath(options.out, run.index), "--series-every", every});
  }
  return words;
}

// The rows already in the directory, by index; false when they belong to another design.
bool rowsDone(const Design& design, const std::string& directory,
              std::map<std::uint64_t, bool>& done, std::string& error) {
  std::vector<Row> rows;
  if (!readRows(resultsPath(directory), true, rows, error)) return false;
  for (const Row& row : rows) {
    const std::uint64_t index = row["index"].get<std::uint64_t>();
    if (index >= design.size() || design.run(index).id != row["id"]) {
      error = resultsPath(directory) + ": run " + std::to_string(index) +
              " there is not this design's (another design's results?)";
      return false;
    }
    done.emplace(index, succeeded(row));
  }
  return true;
}

int listRuns(const Design& design) {
  for (std::uint64_t i = 0; i < design.size(); ++i) {
    const DesignRun run = design.run(i);
    std::string line = std::to_string(i) + " " + run.id;
    for (const std::string& word : run.arguments()) line += " " + word;
    std::printf("%s\n", line.c_str());
  }
  std::fflush(stdout);
  note(std::to_string(design.size()) + (design.size() == 1 ? " run" : " runs"));
  return std::ferror(stdout) ? failWith("cannot write the list") : allSucceeded;
}

int runOne(const Design& design, const SweepOptions& options, const std::string& formixRun) {
  const std::uint64_t index = *options.runIndex;
  if (index >= design.size())
    return failWith("--run-index " + std::to_string(index) + ": the design has runs 0 to " +
                    std::to_string(design.size() - 1));
  const DesignRun run = design.run(index);
  std::string error;
  if (!options.out.empty()) {
    if (!makeDirectory(options.out + "/tasks", error)) return failWith(error);
    if (options.seriesEvery && !makeDirectory(options.out + "/series", error))
      return failWith(error);
    std::vector<Row> earlier;
    if (readRows(taskPath(options.out, index), false, earlier, error) && earlier.size() == 1 &&
        earlier[0]["id"] == run.id) {
      note("run " + std::to_string(index) + " is done already: " + taskPath(options.out, index));
      return succeeded(earlier[0]) ? allSucceeded : someFailed;
    }
  }
  RunPool pool(formixRun, 1, options.timeout);
  if (!pool.start(index, runArguments(run, options), error)) return failWith(error);
  std::vector<FinishedRun> finished;
  while (finished.empty()) finished = pool.wait();
  const Row row = resultRow(run, finished.front(), options.timeout);
  if (options.out.empty()) {
    std::printf("%s\n", row.dump().c_str());
    if (std::fflush(stdout) != 0) return failWith("cannot write the row");
  } else if (!writeRowFile(taskPath(options.out, index), row, error)) {
    return failWith(error);
  }
  return succeeded(row) ? allSucceeded : someFailed;
}

int runAll(const Design& design, const SweepOptions& options, const std::string& formixRun) {
  std::string error;
  if (!makeDirectory(options.out, error)) return failWith(error);
  if (options.seriesEvery && !makeDirectory(options.out + "/series", error)) return failWith(error);
  std::map<std::uint64_t, bool> done;
  if (!rowsDone(design, options.out, done, error)) return failWith(error);
  std::uint64_t failed = 0;
  for (const auto& [index, ok] : done) failed += !ok;
  if (!done.empty())
    note(std::to_string(done.size()) + " of " + std::to_string(design.size()) + " runs are in " +
         resultsPath(options.out) + " already: skipped");
  RowAppender results;
  if (!results.open(resultsPath(options.out), error)) return failWith(error);

  const unsigned jobs =
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  RunPool pool(formixRun, jobs, options.timeout);
  ProgressBar bar(stderr, design.size(), "runs");
  std::uint64_t finishedRuns = done.size();
  bar.update(finishedRuns, failed);
  std::uint64_t next = 0;
  while (next < design.size() || !pool.empty()) {
    for (; next < design.size() && !pool.full(); ++next) {
      if (done.count(next)) continue;
      if (!pool.start(next, runArguments(design.run(next), options), error)) return failWith(error);
    }
    for (const FinishedRun& run : pool.wait(200)) {
      const Row row = resultRow(design.run(run.index), run, options.timeout);
      if (!results.append(row, error)) return failWith(error);
      ++finishedRuns;
      failed += !succeeded(row);
    }
    bar.update(finishedRuns, failed);
  }
  bar.finish();
  note(std::to_string(design.size()) + " runs, " + std::to_string(failed) +
       " failed: " + resultsPath(options.out));
  return failed == 0 ? allSucceeded : someFailed;
}

// Gathers the rows of DIR/tasks into DIR/results.jsonl; `rows` tells how many it holds then.
int mergeTasks(const std::string& directory, std::vector<Row>* merged = nullptr) {
  std::string error;
  std::vector<Row> rows;
  if (!readRows(resultsPath(directory), true, rows, error)) return failWith(error);
  std::map<std::uint64_t, std::string> known;
  for (const Row& row : rows)
    known.emplace(row["index"].get<std::uint64_t>(), row["id"].get<std::string>());
  std::map<std::uint64_t, Row> tasks;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(directory + "/tasks", missing)) {
    if (entry.path().extension() != ".json") continue;
    std::vector<Row> task;
    if (!readRows(entry.path().string(), false, task, error)) return failWith(error);
    for (Row& row : task) tasks.emplace(row["index"].get<std::uint64_t>(), std::move(row));
  }
  RowAppender results;
  if (!results.open(resultsPath(directory), error)) return failWith(error);
  std::uint64_t added = 0, there = 0;
  for (auto& [index, row] : tasks) {
    const auto found = known.find(index);
    if (found != known.end()) {
      if (found->second != row["id"])
        return failWith(taskPath(directory, index) + " is another design's run " +
                        std::to_string(index));
      ++there;
      continue;
    }
    if (!results.append(row, error)) return failWith(error);
    rows.push_back(std::move(row));
    ++added;
  }
  note("merged " + std::to_string(added) + " rows into " + resultsPath(directory) + " (" +
       std::to_string(there) + " were there already, " + std::to_string(rows.size()) + " in all)");
  if (merged) *merged = std::move(rows);
  return allSucceeded;
}

int countTasks(const std::string& directory) {
  int count = 0;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(directory + "/tasks", missing))
    count += entry.path().extension() == ".json";
  return count;
}

int submit(const std::string& script, const Design& design, const SweepOptions& options) {
  RunPool sbatch("sbatch", 1, std::nullopt);
  std::vector<std::string> words = {"--parsable"};
  if (options.wait) words.emplace_back("--wait");
  words.push_back(script);
  std::string error;
  if (!sbatch.start(0, words, error)) return failWith(error);
  // sbatch says the job id at once, and with --wait returns when the job has ended.
  ProgressBar bar(stderr, design.size(), "runs");
  std::vector<FinishedRun> finished;
  while (finished.empty()) {
    finished = sbatch.wait(500);
    if (options.wait) bar.update(static_cast<std::uint64_t>(countTasks(options.out)));
  }
  const FinishedRun& result = finished.front();
  const std::string job = result.out.substr(0, result.out.find_first_of(";\n"));
  if (job.empty()) return failWith("sbatch: " + result.err.substr(0, result.err.find('\n')));
  if (!options.wait) {
    std::printf("%s\n", job.c_str());
    note("submitted job " + job + " of " + std::to_string(design.size()) +
         " tasks; when it has ended: formix-sweep " + options.out + " --merge");
    return allSucceeded;
  }
  bar.update(static_cast<std::uint64_t>(countTasks(options.out)));
  bar.finish();
  note("job " + job + " has ended");
  std::vector<Row> rows;
  if (const int merged = mergeTasks(options.out, &rows); merged != allSucceeded) return merged;
  std::uint64_t good = 0;
  for (const Row& row : rows) good += succeeded(row);
  return good == design.size() ? allSucceeded : someFailed;
}

int writeBatch(const Design& design, const SweepOptions& options, const std::string& designPath) {
  std::string error;
  const std::string directory = fs::absolute(options.out).lexically_normal().string();
  if (!plainPath(directory))
    return failWith("--out " + options.out +
                    ": a Slurm job needs a directory name of letters, digits and ./_-+");
  if (!makeDirectory(directory + "/tasks", error) || !makeDirectory(directory + "/slurm", error))
    return failWith(error);
  if (options.seriesEvery && !makeDirectory(directory + "/series", error)) return failWith(error);
  BatchJob job;
  job.sweepProgram = (ownDirectory() / "formix-sweep").string();
  if (!designPath.empty()) job.taskWords.push_back(fs::absolute(designPath).string());
  job.taskWords.insert(job.taskWords.end(), options.designWords.begin(), options.designWords.end());
  if (options.force) job.taskWords.emplace_back("--force");
  if (options.timeout)
    job.taskWords.insert(job.taskWords.end(), {"--timeout", shortestText(*options.timeout)});
  if (options.seriesEvery)
    job.taskWords.insert(job.taskWords.end(),
                         {"--series-every", shortestText(*options.seriesEvery)});
  job.directory = directory;
  job.runs = design.size();
  job.limit = options.jobs ? options.jobs : 100;
  const std::string script = directory + "/sweep.sbatch";
  FILE* file = std::fopen(script.c_str(), "w");
  if (!file) return failWith(script + ": cannot write the batch script");
  const std::string text = batchScript(job);
  const bool written = std::fputs(text.c_str(), file) != EOF;
  if (std::fclose(file) != 0 || !written)
    return failWith(script + ": cannot write the batch script");
  if (!options.submit) {
    note("wrote " + script + ", an array of " + std::to_string(design.size()) + " tasks: sbatch " +
         script);
    return allSucceeded;
  }
  SweepOptions absolute = options;
  absolute.out = directory;
  return submit(script, design, absolute);
}

int tableOf(const SweepOptions& options) {
  std::vector<Row> rows;
  std::string error;
  if (!readRows(resultsPath(options.path), false, rows, error)) return failWith(error);
  if (rows.empty()) return failWith(resultsPath(options.path) + ": no rows");
  std::fputs(resultsTable(rows, options.csv).c_str(), stdout);
  return std::fflush(stdout) == 0 ? allSucceeded : failWith("cannot write the table");
}

std::string checkCombinations(const SweepOptions& o) {
  if (o.submit && !o.slurm) return "--submit: only with --slurm";
  if (o.wait && !o.submit) return "--wait: only with --slurm --submit";
  if (o.csv && !o.table) return "--csv: only with --table";
  if (o.slurm && o.out.empty()) return "--slurm: give --out DIR";
  const int actions = o.list + o.runIndex.has_value() + o.slurm + o.table + o.merge;
  if (actions > 1) return "give one of --list, --run-index, --slurm, --table and --merge";
  if (actions == 0 && o.out.empty())
    return "nothing to do: give --list, --run-index I, --out DIR or --slurm --out DIR (see --help)";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  ::signal(SIGPIPE, SIG_IGN);  // a closed output is an error to report, not a silent death
  const ParsedSweepOptions parsed = parseSweepOptions(argc, argv);
  if (!parsed.error.empty()) return failWith(parsed.error);
  const SweepOptions& options = parsed.options;
  if (options.help) {
    std::fputs(sweepUsage(), stdout);
    return allSucceeded;
  }
  if (options.version) return startup::writeVersion("formix-sweep") ? allSucceeded : badUsage;
  if (const std::string problem = checkCombinations(options); !problem.empty())
    return failWith(problem);

  if (options.table || options.merge) {
    if (options.path.empty() || !fs::is_directory(options.path))
      return failWith((options.table ? "--table" : "--merge") +
                      std::string(": give the sweep's directory"));
    if (!options.designWords.empty() || !options.vary.empty())
      return failWith("--table and --merge read a directory: no design options");
    return options.table ? tableOf(options) : mergeTasks(options.path);
  }

  std::string error;
  std::optional<Design> design;
  if (!options.path.empty()) {
    if (!options.vary.empty()) return failWith("a design is a CSV file or --vary lists, not both");
    design = Design::fromCsv(options.path, options.defaults, error);
  } else if (!options.designWords.empty()) {
    design = Design::fromGrid(options.vary, options.defaults, error);
  } else {
    return failWith("no design: give DESIGN.csv or --vary NAME=V1,V2,... (see --help)");
  }
  if (!design) return failWith(error);
  if (design->size() > runsWithoutForce && !options.force)
    return failWith("the design has " + std::to_string(design->size()) +
                    " runs; more than 1000000 need --force");

  if (options.list) return listRuns(*design);
  if (options.slurm && !options.runIndex) return writeBatch(*design, options, options.path);
  const std::string formixRun = findFormixRun();
  if (formixRun.empty())
    return failWith("formix-run is neither beside formix-sweep (in " + ownDirectory().string() +
                    ") nor on PATH");
  if (options.runIndex) return runOne(*design, options, formixRun);
  return runAll(*design, options, formixRun);
}
