// A sweep's results as a picture: a measure against a parameter, the mean
// over each value's runs with the standard deviation as an error bar, one
// line per value of a second parameter. The subtitle names the parameters
// that all runs share and the seeds.
#pragma once

#include <string>

#include "tools/formix-plot/sweep_results.h"

class ChartSheet;

// `logX`: the parameter on a logarithmic axis. False with the reason when
// the chart cannot be drawn so (a value of 0 on a logarithmic axis).
[[nodiscard]] bool drawSweep(const SweepChartData& data, const std::string& x, const std::string& y,
                             const std::string& by, bool logX, ChartSheet& sheet,
                             std::string& error);
