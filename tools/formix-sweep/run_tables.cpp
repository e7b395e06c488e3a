#include "tools/formix-sweep/run_tables.h"

#include <algorithm>
#include <sstream>

#include "tools/common/regular_file.h"
#include "tools/common/run_names.h"
#include "tools/common/series_columns.h"
#include "tools/formix-sweep/csv.h"
#include "tools/formix-sweep/results_table.h"

namespace {

// A JSON value as a cell: numbers as they read back, text as it is, null empty.
std::string cell(const Row& value) {
  if (value.is_null()) return "";
  return value.is_string() ? value.get<std::string>() : value.dump();
}

const Row& field(const Row& object, const std::string& key) {
  static const Row none;
  return object.is_object() && object.contains(key) ? object[key] : none;
}

// The parameters some run has, in formix-run's option order.
std::vector<std::string> parameterColumns(const std::vector<Row>& rows) {
  std::vector<std::string> names(runParameterNames().begin(), runParameterNames().end());
  names.emplace_back(untilClearName);
  std::vector<std::string> columns;
  for (const std::string& name : names)
    if (std::any_of(rows.begin(), rows.end(), [&](const Row& row) {
          const Row& options = field(row, "options");
          return options.is_object() && options.contains(name);
        }))
      columns.push_back(name);
  return columns;
}

// The cells every line of a run begins with: index, seed and the parameters.
std::vector<std::string> runCells(const Row& row, const std::vector<std::string>& parameters) {
  std::vector<std::string> cells = {cell(row["index"]), cell(field(row["options"], "seed"))};
  for (const std::string& name : parameters) cells.push_back(cell(field(row["options"], name)));
  return cells;
}

std::string csvLine(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "," : "") + csvField(cells[i]);
  return line + "\n";
}

}  // namespace

std::string perRunTable(const std::vector<Row>& rows, bool csv) {
  const std::vector<std::string> parameters = parameterColumns(rows);
  bool ended = false;
  for (const Row& row : rows) ended = ended || !field(field(row, "summary"), "ended").is_null();
  std::vector<std::string> header = {"index", "seed"};
  header.insert(header.end(), parameters.begin(), parameters.end());
  std::vector<std::string> measures = {"time", "good_left", "bad_left", "good_home", "bad_away"};
  measures.insert(measures.end(), antStateNames.begin(), antStateNames.end());
  measures.insert(measures.end(), {"clear_time", "wall_seconds"});
  header.emplace_back("dispatched");
  if (ended) header.emplace_back("ended");
  header.insert(header.end(), measures.begin(), measures.end());
  header.insert(header.end(), {"exit_code", "error"});

  std::vector<std::vector<std::string>> cells = {header};
  for (const Row& row : rows) {
    const Row& summary = field(row, "summary");
    std::vector<std::string> line = runCells(row, parameters);
    line.push_back(cell(field(summary, "events")));
    if (ended) line.push_back(cell(field(summary, "ended")));
    for (const std::string& name : measures)
      line.push_back(cell(field(summary, name).is_null()
                              ? field(field(summary, "ants_by_state"), name)
                              : field(summary, name)));
    line.push_back(cell(field(row, "exit_code")));
    line.push_back(cell(field(row, "error")));
    cells.push_back(std::move(line));
  }
  return tableText(cells, csv);
}

bool writeSeriesTable(const SweepFolder& folder, const std::vector<Row>& rows, std::FILE* out,
                      std::size_t& without, std::string& error) {
  const std::vector<std::string> parameters = parameterColumns(rows);
  std::string header = "index,seed";
  for (const std::string& name : parameters) header += "," + name;
  // The series' own columns, "events" named as the tidy tables name it.
  std::string columns = seriesHeader;
  columns.replace(columns.find(",events,"), 8, ",dispatched,");
  header += "," + columns;
  without = 0;
  bool any = false;
  for (const Row& row : rows) {
    const std::string path = folder.series(row["index"].get<std::uint64_t>());
    std::string text;
    const FileRead read = readRegularFile(path, text, error);
    if (read == FileRead::refused) return false;
    if (read == FileRead::missing) {
      ++without;
      continue;
    }
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line + "\n" != seriesHeader) {
      error = path + ": not a series of formix-run";
      return false;
    }
    if (!any && std::fputs(header.c_str(), out) == EOF) break;
    any = true;
    std::string prefix = csvLine(runCells(row, parameters));
    prefix.back() = ',';
    // A line cut short by a killed run has fewer fields: it is no row.
    const auto fields = std::count(columns.begin(), columns.end(), ',');
    while (std::getline(in, line))
      if (std::count(line.begin(), line.end(), ',') == fields &&
          std::fputs((prefix + line + "\n").c_str(), out) == EOF)
        break;
  }
  if (std::ferror(out) || std::fflush(out) != 0) {
    error = "cannot write the table";
    return false;
  }
  if (!any) error = folder.seriesFolder() + ": no series (the sweep ran without --series-every)";
  return any;
}
