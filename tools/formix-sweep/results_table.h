// formix-sweep DIR --table: one line per combination of parameter values (the
// runs that differ only in their seed), with the mean and the spread (sample
// standard deviation, standard error or 95 % confidence interval) of the good
// food brought home and of the simulated time at which the field was cleared
// of food, over the runs that cleared it.
#pragma once

#include <string>
#include <vector>

#include "tools/common/spread.h"
#include "tools/formix-sweep/results_file.h"

struct TableLayout {
  bool csv = false;                    // CSV with numbers that read back exactly, or aligned text
  SpreadKind spread = SpreadKind::sd;  // the spread beside each mean
  std::vector<std::string> varied;     // parameters the design varies: columns even if the
                                       // rows at hand show one value
};

[[nodiscard]] std::string resultsTable(const std::vector<Row>& rows, const TableLayout& layout);

// Cells as a table: CSV, or aligned columns two spaces apart, numbers to the right.
[[nodiscard]] std::string tableText(const std::vector<std::vector<std::string>>& cells, bool csv);
