// A sweep's results as a picture: a measure against a parameter, the mean
// over each value's runs with the standard deviation as an error bar, one
// line per value of a second parameter.
#pragma once

#include <string>

#include "tools/formix-plot/sweep_results.h"

class ChartSheet;

void drawSweep(const SweepChartData& data, const std::string& x, const std::string& y,
               const std::string& by, ChartSheet& sheet);
