/*
 * Brings the row files of a job array's tasks into the folder's results and tells what is still
 * missing. mergeFolder holds the folder's lock across both steps: mergeTasks joins the rows and
 * hands back the full set, from which reportMissing works. All task rows are checked before the
 * results file is changed, so a row of another design stops the merge with the file as it was.
 * Merging again adds nothing twice, since rows are matched by index.
 */
#include "tools/formix-sweep/merge_tasks.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/folder_lock.h"

namespace fs = std::filesystem;

int mergeTasks(const SweepFolder& folder, std::vector<Row>& rows) {
  std::string error;
  std::optional<SweepDesign> design;
  std::uint64_t doubled = 0;
  rows.clear();
  if (!readFolderDesign(folder, design, error) || !readRows(folder.results(), true, rows, error) ||
      !uniqueRows(rows, doubled, folder.results(), error))
    return failWith(error);
  std::map<std::uint64_t, std::size_t> known;  // index: place in rows
  for (std::size_t i = 0; i < rows.size(); ++i)
    known.emplace(rows[i]["index"].get<std::uint64_t>(), i);
  std::map<std::uint64_t, Row> tasks;
  // If there is no tasks folder, the error_code makes the iterator an empty one instead of
  // throwing, and the merge simply adds no rows.
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder.tasks(), missing)) {
    if (entry.path().extension() != ".json") continue;
    std::vector<Row> task;
    if (!readRows(entry.path().string(), false, task, error)) return failWith(error);
    // The map orders rows by index, while a directory is listed in no set order, so new rows are
    // added in index order.
    for (Row& row : task) tasks.emplace(row["index"].get<std::uint64_t>(), std::move(row));
  }
  std::vector<Row> added;
  std::uint64_t there = 0, replaced = 0;
  for (auto& [index, row] : tasks) {
    // Without a stored design this check is skipped, and only rows already in the results can show
    // a mismatch, by their id.
    if (design && (index >= design->size() || design->run(index).id != row["id"]))
      return failWith(folder.task(index) + " is not the run " + std::to_string(index) +
                      " of the folder's design (another design's run?)");
    const auto found = known.find(index);
    if (found == known.end()) {
      added.push_back(std::move(row));
      continue;
    }
    Row& kept = rows[found->second];
    if (kept["id"] != row["id"])
      return failWith(folder.task(index) + " is another design's run " + std::to_string(index));
    // Only a success replaces a failure. A failed retry, or a second success, leaves the row that
    // is there and counts as there already.
    if (!succeeded(kept) && succeeded(row)) {
      kept = std::move(row);
      ++replaced;
    } else {
      ++there;
    }
  }
  if (doubled > 0 || replaced > 0) {
    // Rows to drop or to replace: the file is written anew, whole.
    rows.insert(rows.end(), added.begin(), added.end());
    if (!rewriteRows(folder.results(), rows, error)) return failWith(error);
  } else {
    // Nothing held has to change, so the new rows are appended and the old ones are not written
    // again. Each also joins `rows`, which ends up complete either way.
    RowAppender results;
    if (!results.open(folder.results(), error)) return failWith(error);
    for (Row& row : added) {
      if (!results.append(row, error)) return failWith(error);
      rows.push_back(std::move(row));
    }
  }
  if (doubled > 0)
    note(folder.results() + " held " + counted(doubled, "doubled row") +
         " (runs there twice): each is kept once");
  if (replaced > 0) note(counted(replaced, "failed run") + " replaced by the row of its retry");
  // `added` keeps its size although its rows may have been moved out. With 10 rows held and 5
  // tasks, of which 3 are new, 1 replaces a failure and 1 is known, this says 3 merged, 2 there
  // already and 13 in all.
  note("merged " + counted(added.size(), "row") + " into " + folder.results() + " (" +
       std::to_string(there + replaced) + " were there already, " + std::to_string(rows.size()) +
       " in all)");
  return allSucceeded;
}

int reportMissing(const SweepFolder& folder, const std::vector<Row>& rows) {
  std::optional<SweepDesign> design;
  std::string error;
  if (!readFolderDesign(folder, design, error)) return failWith(error);
  std::vector<std::uint64_t> present;
  std::uint64_t failed = 0;
  for (const Row& row : rows) {
    present.push_back(row["index"].get<std::uint64_t>());
    failed += !succeeded(row);
  }
  // Merged rows follow the older ones whatever their index: 0 and 2 held with 1 added gives 0, 2,
  // 1. They are put in order before the gaps are looked for.
  std::sort(present.begin(), present.end());
  const std::string missing = design ? missingRuns(design->size(), present) : std::string();
  if (!missing.empty()) note(missing + "; their tasks did not end, or are still to run");
  if (failed > 0)
    note(counted(failed, "run") + " failed (the rows tell why); --retry-failed makes them again");
  // Without a design no run can be known to be missing, so the status then depends on failed rows
  // alone.
  return missing.empty() && failed == 0 ? allSucceeded : someFailed;
}

int mergeFolder(const SweepCall& call) {
  const SweepFolder folder{call.options.path};
  FolderLock lock;
  std::string error;
  if (!lock.take(folder.path, call.commandLine, error)) return failWith(error);
  std::vector<Row> rows;
  // After a failed merge the rows may be incomplete, so nothing is reported from them.
  if (const int merged = mergeTasks(folder, rows); merged != allSucceeded) return merged;
  return reportMissing(folder, rows);
}
