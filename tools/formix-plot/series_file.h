// A run's time series as formix-run --series writes it: a header that names
// the columns, then one row of numbers per sample time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct SeriesTable {
  std::vector<std::string> columns;
  std::vector<std::vector<double>> values;  // one vector per column, a number per row

  // The column's values, or null when the series has no such column.
  [[nodiscard]] const std::vector<double>* column(std::string_view name) const;
};

// Reads the series at `path`; false with the reason, naming the file and line.
[[nodiscard]] bool readSeries(const std::string& path, SeriesTable& table, std::string& error);
