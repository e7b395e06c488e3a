// The row of one run: its index, id, every option (with the seed), the
// summary formix-run printed (or null), its exit code and what went wrong (or null).
#pragma once

#include <optional>

#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/run_pool.h"

// What formix-run is given for the run: its options and --summary json, and
// with `seriesEvery` its time series into `seriesPath`.
[[nodiscard]] std::vector<std::string> formixRunWords(const DesignRun& run,
                                                      const std::string& seriesPath,
                                                      std::optional<double> seriesEvery);

// Every parameter of the run, formix-run's defaults where the design sets none, and the seed.
[[nodiscard]] Row runOptions(const DesignRun& run);

[[nodiscard]] Row resultRow(const DesignRun& run, const FinishedRun& finished,
                            std::optional<double> timeoutSeconds);
