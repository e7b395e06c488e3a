// One run's time series as a picture: the good food left and brought home
// above, the ants in each state below, both over simulated time, titled with
// the run's parameters and seed when its summary is known.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "tools/formix-plot/series_file.h"

class ChartSheet;

// Draws `series` (read from `source`) on `sheet`; false with the reason when
// a column it needs is missing.
[[nodiscard]] bool drawSeries(const SeriesTable& series, const std::string& source,
                              const std::optional<nlohmann::json>& summary, ChartSheet& sheet,
                              std::string& error);
