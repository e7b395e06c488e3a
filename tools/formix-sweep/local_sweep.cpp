/*
 * Runs a design's missing runs on this machine and appends a row for each as it ends. runLocally
 * locks the folder, settles its design, and lets keptRows check the rows already there; their
 * indexes form the set of runs to skip. It then keeps a RunPool filled until no run is left or a
 * stop signal comes. Because each result goes to the file at once, a later call resumes from the
 * rows alone.
 */
#include "tools/formix-sweep/local_sweep.h"

#include <algorithm>
#include <set>
#include <thread>

#include "tools/common/progress_bar.h"
#include "tools/common/stop_signals.h"
#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/folder_lock.h"
#include "tools/formix-sweep/result_row.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/run_pool.h"

namespace {

// The folder's rows of the runs of `design`: doubled ones written once, failed
// ones left out with --retry-failed (so that they run again). Rows of runs
// that a later design of the folder added (up to `folderRuns`) stay in the
// file. False with the reason when a row is another design's.
bool keptRows(const SweepFolder& folder, const SweepDesign& design, std::uint64_t folderRuns,
              bool retryFailed, std::vector<Row>& rows, std::string& error) {
  std::vector<Row> all;
  if (!readRows(folder.results(), true, all, error)) return false;
  for (const Row& row : all) {
    const auto index = row["index"].get<std::uint64_t>();
    // With 20 runs in this design and 30 in the folder, rows 0 to 19 must match by id, rows 20 to
    // 29 are let through as a later design's, and row 30 is refused.
    if (index < design.size() ? design.run(index).id != row["id"] : index >= folderRuns) {
      error = folder.results() + ": run " + std::to_string(index) +
              " there is not this design's (another design's results?)";
      return false;
    }
  }
  std::uint64_t doubled = 0;
  if (!uniqueRows(all, doubled, folder.results(), error)) return false;
  const auto retried = [&](const Row& row) { return retryFailed && !succeeded(row); };
  const auto failed = static_cast<std::uint64_t>(std::count_if(all.begin(), all.end(), retried));
  if (failed > 0) all.erase(std::remove_if(all.begin(), all.end(), retried), all.end());
  rows.clear();
  // The caller gets only this design's rows, so its counts of done and failed runs do not include
  // later ones.
  for (const Row& row : all)
    if (row["index"].get<std::uint64_t>() < design.size()) rows.push_back(row);
  if (doubled > 0 || failed > 0) {
    // Writes `all`, not `rows`: the rows of a later design would otherwise be lost from the file.
    if (!rewriteRows(folder.results(), all, error)) return false;
    if (doubled > 0)
      note(folder.results() + " held " + counted(doubled, "doubled row") +
           " (runs there twice): each is kept once");
    if (failed > 0) note(counted(failed, "failed run") + " to make again");
  }
  return true;
}

}  // namespace

int runLocally(const SweepCall& call, const Design& plan) {
  const SweepOptions& options = call.options;
  const SweepFolder folder{options.out};
  // Caught before the folder is touched, so that a stop is seen by the loop below through
  // stopSignalled().
  catchStopSignals();
  std::string error;
  FolderLock lock;
  std::optional<FolderDesign> kept;
  std::vector<Row> rows;
  // The rows are checked against the design before the folder keeps it.
  if (!makeDirectory(folder.path, error) || !lock.take(folder.path, call.commandLine, error) ||
      !designForFolder(folder, plan, kept, error) ||
      !keptRows(folder, kept->design, kept->folderRuns, options.retryFailed, rows, error) ||
      !keepFolderDesign(folder, *kept, error) ||
      (options.seriesEvery && !makeDirectory(folder.seriesFolder(), error)))
    return failWith(error);
  const SweepDesign& design = kept->design;
  std::set<std::uint64_t> done;
  // Failed rows kept from earlier sweeps count too, so a resumed sweep returns someFailed for them
  // even if all its new runs succeed.
  std::uint64_t failed = 0;
  for (const Row& row : rows) {
    done.insert(row["index"].get<std::uint64_t>());
    failed += !succeeded(row);
  }
  const std::uint64_t runs = design.size();
  if (!done.empty())
    note(std::to_string(done.size()) + " of " + counted(runs, "run") + " are in " +
         folder.results() + " already: skipped");
  RowAppender results;
  if (!results.open(folder.results(), error)) return failWith(error);

  // hardware_concurrency may return 0 when it cannot tell, hence at least one job.
  const unsigned jobs =
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  RunPool pool(call.formixRun, jobs, options.timeout);
  ProgressBar bar(stderr, runs, "runs");
  std::uint64_t finished = done.size();
  bar.update(finished, failed);
  bool started = false;
  // Goes on after the last start until the pool is empty. With 5 runs of which 0 and 2 are done,
  // it starts 1, 3 and 4, while `finished` goes from 2 to 5.
  for (std::uint64_t next = 0; (next < runs || !pool.empty()) && !stopSignalled();) {
    // Stops at a full pool with `next` on the first run not yet started, where the following pass
    // takes up again.
    for (; next < runs && !pool.full(); ++next) {
      if (done.count(next)) continue;
      const DesignRun run = design.run(next);
      // `started` tells a failure before any run from one after some were started, which is
      // reported through failAfterRuns.
      if (!pool.start(next, formixRunWords(run, folder.series(next), options.seriesEvery), error))
        return started ? failAfterRuns(error) : failWith(error);
      started = true;
    }
    for (const FinishedRun& run : pool.wait(200)) {
      // A run ended by the stop is no result: it runs again on resuming.
      if (stopSignalled()) break;
      const Row row = resultRow(design.run(run.index), run, options.timeout);
      // The row is written before it is counted, so the bar and the closing message do not claim a
      // run whose row could not be appended.
      if (!results.append(row, error)) return failAfterRuns(error);
      ++finished;
      failed += !succeeded(row);
    }
    bar.update(finished, failed);
  }
  bar.finish();
  if (stopSignalled())
    endStopped(std::to_string(finished) + " of " + counted(runs, "run") +
               " are done; the same command resumes: " + call.commandLine);
  note(counted(runs, "run") + ", " + std::to_string(failed) + " failed: " + folder.results());
  return failed == 0 ? allSucceeded : someFailed;
}
