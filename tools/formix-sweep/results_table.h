// formix-sweep DIR --table: one line per combination of parameter values (the
// runs that differ only in their seed), with the mean and the sample standard
// deviation of the good food brought home and of the simulated time at which
// the field was cleared of food, over the runs that cleared it.
#pragma once

#include <string>
#include <vector>

#include "tools/formix-sweep/results_file.h"

// Aligned text, or CSV with numbers that read back exactly.
[[nodiscard]] std::string resultsTable(const std::vector<Row>& rows, bool csv);
