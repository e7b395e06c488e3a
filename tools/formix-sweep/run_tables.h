// Tidy tables of a sweep for pandas and R, flat columns that load as they are:
// one row per run (--table --per-run: index, seed, every parameter, every
// measure, exit code and error), and every run's time series in one long
// table (--series-table: index, seed, every parameter, then the series'
// columns). The dispatched events are "dispatched" there, beside the
// parameter "events".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/sweep_folder.h"

// The rows, by index, one line each.
[[nodiscard]] std::string perRunTable(const std::vector<Row>& rows, bool csv);

// Writes the series of the runs in `rows` to `out` as CSV; false with the
// reason when none has one or one cannot be read. `without` counts the runs
// that have none.
bool writeSeriesTable(const SweepFolder& folder, const std::vector<Row>& rows, std::FILE* out,
                      std::size_t& without, std::string& error);
