#include "tools/formix-sweep/task_runs.h"

#include <cstdio>
#include <map>

#include "tools/common/stop_signals.h"
#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/result_row.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/run_pool.h"

namespace {

// The rows already made of each run, by index: in results.jsonl and the task's own files.
class DoneRuns {
 public:
  DoneRuns(const SweepFolder& folder, bool retryFailed)
      : folder_(folder), retryFailed_(retryFailed) {}

  bool readResults(std::string& error) {
    std::vector<Row> rows;
    if (!readRows(folder_.results(), false, rows, error)) return false;
    for (Row& row : rows) results_.emplace(row["index"].get<std::uint64_t>(), std::move(row));
    return true;
  }

  // The row that makes `run` again needless, if any, and the file it is in.
  std::optional<Row> rowOf(const DesignRun& run, std::string& where) const {
    std::vector<Row> task;
    std::string ignored;
    where = folder_.task(run.index);
    if (readRows(where, false, task, ignored) && task.size() == 1 && counts(task[0], run))
      return task[0];
    where = folder_.results();
    const auto made = results_.find(run.index);
    if (made != results_.end() && counts(made->second, run)) return made->second;
    return std::nullopt;
  }

 private:
  [[nodiscard]] bool counts(const Row& row, const DesignRun& run) const {
    return row["id"] == run.id && (succeeded(row) || !retryFailed_);
  }

  const SweepFolder& folder_;
  bool retryFailed_;
  std::map<std::uint64_t, Row> results_;
};

}  // namespace

int runTaskRuns(const SweepCall& call, const Design& plan) {
  const SweepOptions& options = call.options;
  const SweepFolder folder{options.out};
  std::string error;
  std::optional<FolderDesign> kept;
  if (!options.out.empty()) {
    if (!makeDirectory(folder.tasks(), error) ||
        (options.seriesEvery && !makeDirectory(folder.seriesFolder(), error)) ||
        !designForFolder(folder, plan, kept, error) || !keepFolderDesign(folder, *kept, error))
      return failWith(error);
  } else {
    kept.emplace(FolderDesign{SweepDesign(plan), plan.size(), false});
  }
  const SweepDesign& design = kept->design;
  const std::uint64_t runs = design.size();
  std::uint64_t first = 0, last = 0;  // the runs first to last - 1
  if (options.runIndex) {
    if (*options.runIndex >= runs)
      return failWith("--run-index " + std::to_string(*options.runIndex) +
                      ": the design has runs 0 to " + std::to_string(runs - 1));
    first = *options.runIndex;
    last = first + 1;
  } else {
    const std::uint64_t k = *options.runsPerTask, tasks = (runs + k - 1) / k;
    if (*options.task >= tasks)
      return failWith("--task " + std::to_string(*options.task) + ": " + counted(runs, "run") +
                      " in blocks of " + std::to_string(k) + " make tasks 0 to " +
                      std::to_string(tasks - 1));
    first = *options.task * k;
    last = std::min(first + k, runs);
  }
  DoneRuns done(folder, options.retryFailed);
  if (!options.out.empty() && !done.readResults(error)) return failWith(error);

  catchStopSignals();
  bool allGood = true;
  std::uint64_t skipped = 0;
  std::string where;
  bool ran = false;
  for (std::uint64_t index = first; index < last && !stopSignalled(); ++index) {
    const DesignRun run = design.run(index);
    if (!options.out.empty()) {
      if (const std::optional<Row> row = done.rowOf(run, where)) {
        ++skipped;
        allGood = allGood && succeeded(*row);
        continue;
      }
    }
    RunPool pool(call.formixRun, 1, options.timeout);
    if (!pool.start(index, formixRunWords(run, folder.series(index), options.seriesEvery), error))
      return ran ? failAfterRuns(error) : failWith(error);
    ran = true;
    std::vector<FinishedRun> finished;
    while (finished.empty() && !stopSignalled()) finished = pool.wait(500);
    if (finished.empty()) break;  // stopped: the run under way is no result
    const Row row = resultRow(run, finished.front(), options.timeout);
    allGood = allGood && succeeded(row);
    if (options.out.empty()) {
      std::printf("%s\n", row.dump().c_str());
      if (std::fflush(stdout) != 0) return failAfterRuns("cannot write the row");
    } else if (!writeRowFile(folder.task(index), row, error)) {
      return failAfterRuns(error);
    }
  }
  if (stopSignalled())
    endStopped("the runs of this task not done yet run when it is started again");
  if (skipped > 0)
    note(options.runIndex ? "run " + std::to_string(first) + " is done already: " + where
                          : counted(skipped, "run") + " of this task " +
                                (skipped == 1 ? "was" : "were") + " done already");
  return allGood ? allSucceeded : someFailed;
}
