/*
 * Prints tables from a finished or partial folder. Each entry point first calls readFolder, which
 * loads the rows, drops doubled ones, loads the design if there is one and notes the runs still
 * missing. The rows then go to a table maker, and the text leaves through stdout. No lock is taken
 * and the results file is not rewritten; only the sensitivity table is also saved to a file in the
 * folder.
 */
#include "tools/formix-sweep/folder_reports.h"

#include <algorithm>
#include <cstdio>

#include "tools/common/whole_file.h"
#include "tools/formix-sweep/folder_design.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/results_table.h"
#include "tools/formix-sweep/run_tables.h"
#include "tools/formix-sweep/sensitivity_report.h"

namespace {

// The folder's rows, one per run, and its design when it has one; false after the reason.
bool readFolder(const SweepFolder& folder, std::vector<Row>& rows,
                std::optional<SweepDesign>& design) {
  std::string error;
  std::uint64_t doubled = 0;
  // The chain stops at the first failure, so `error` holds that step's reason.
  if (!readRows(folder.results(), false, rows, error) ||
      !uniqueRows(rows, doubled, folder.results(), error) ||
      !readFolderDesign(folder, design, error)) {
    failWith(error);
    return false;
  }
  if (rows.empty()) {
    failWith(folder.results() + ": no rows");
    return false;
  }
  if (doubled > 0)
    note(folder.results() + " holds " + counted(doubled, "doubled row") +
         " (runs there twice): each is counted once");
  // Without a design there is no telling how many runs to expect, so nothing is said of missing
  // ones.
  if (design) {
    std::vector<std::uint64_t> present;
    for (const Row& row : rows) present.push_back(row["index"].get<std::uint64_t>());
    if (const std::string missing = missingRuns(design->size(), present); !missing.empty())
      note(missing);
  }
  return true;
}

int printed(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  return written ? allSucceeded : failWith("cannot write the table");
}

}  // namespace

int printTable(const SweepCall& call) {
  const SweepFolder folder{call.options.path};
  std::vector<Row> rows;
  std::optional<SweepDesign> design;
  // readFolder has already printed the reason, so only the exit status is left to give.
  if (!readFolder(folder, rows, design)) return badUsage;
  if (call.options.perRun) return printed(perRunTable(rows, call.options.csv));
  TableLayout layout;
  layout.csv = call.options.csv;
  layout.spread = call.options.error.value_or(SpreadKind::sd);
  // Without a design the layout's `varied` keeps its default, and the table is made from the rows
  // alone.
  if (design) layout.varied = design->latest().variedParameters();
  return printed(resultsTable(rows, layout));
}

int printSeriesTable(const SweepCall& call) {
  const SweepFolder folder{call.options.path};
  std::vector<Row> rows;
  std::optional<SweepDesign> design;
  if (!readFolder(folder, rows, design)) return badUsage;
  std::size_t without = 0;
  std::string error;
  if (!writeSeriesTable(folder, rows, stdout, without, error)) return failWith(error);
  // Said after the table, because the count is known only once all the rows have been gone
  // through.
  if (without > 0) note(counted(without, "run") + " without a series left out");
  return allSucceeded;
}

int printSensitivity(const SweepCall& call) {
  const SweepOptions& options = call.options;
  const SweepFolder folder{options.path};
  // Checked before the folder is read, and before the measure becomes part of a file name below.
  if (!isSummaryMeasure(options.sensitivity))
    return failWith("--sensitivity: '" + options.sensitivity + "' is no measure of a run");
  std::vector<Row> rows;
  std::optional<SweepDesign> design;
  if (!readFolder(folder, rows, design)) return badUsage;
  if (!design) return failWith(folder.design() + ": the folder has no design to analyse");
  SensitivityReport report;
  std::string error;
  if (!sensitivityReport(*design, rows, options.sensitivity, report, error)) return failWith(error);
  // The saved table is CSV whatever --csv says; that option shapes only the copy printed at the
  // end. The file is committed first, so a failed write prints no table.
  const std::string path = folder.path + "/sensitivity-" + options.sensitivity + ".csv";
  WholeFile file(path);
  if (!file.write(tableText(report.cells(true), true), error) || !file.commit(error))
    return failWith(path + ": cannot write the table: " + error);
  note(report.note + ": " + path);
  return printed(tableText(report.cells(options.csv), options.csv));
}
