#include "tools/formix-plot/series_file.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> all;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, ',');) all.push_back(field);
  if (!line.empty() && line.back() == ',') all.emplace_back();
  return all;
}

bool number(const std::string& text, double& value) {
  const auto [end, failure] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  return !text.empty() && failure == std::errc() && end == text.data() + text.size() &&
         std::isfinite(value);
}

}  // namespace

const std::vector<double>* SeriesTable::column(std::string_view name) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == name) return &values[i];
  return nullptr;
}

bool readSeries(const std::string& path, SeriesTable& table, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  table = {};
  std::string line, previousTime;
  std::size_t lineNumber = 0;
  const auto fail = [&](const std::string& why) {
    error = path + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNumber == 1) {
      table.columns = fields(line);
      if (table.columns.empty() || table.columns.front() != "time")
        return fail("not a time series: the header does not begin with 'time'");
      table.values.resize(table.columns.size());
      continue;
    }
    if (line.empty()) continue;
    const std::vector<std::string> row = fields(line);
    if (row.size() != table.columns.size())
      return fail(std::to_string(row.size()) + " fields, the header has " +
                  std::to_string(table.columns.size()));
    for (std::size_t i = 0; i < row.size(); ++i) {
      double value = 0;
      if (!number(row[i], value)) return fail("'" + row[i] + "' is not a number");
      std::vector<double>& column = table.values[i];
      // Rows follow simulated time, which only grows.
      if (i == 0 && !column.empty() && value <= column.back())
        return fail("the time goes back from " + previousTime + " to " + row[i] +
                    ": a series' rows follow simulated time");
      if (i == 0) previousTime = row[i];
      column.push_back(value);
    }
  }
  if (lineNumber == 0) return fail("the file is empty");
  if (in.bad()) return fail("cannot read on");
  if (table.values.front().empty()) return fail("the series has a header and no rows");
  return true;
}
