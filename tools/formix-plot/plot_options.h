// Command line of formix-plot.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/spread.h"

struct PlotOptions {
  std::string input;     // a run's series CSV or a sweep's results.jsonl
  std::string out;       // .png or .svg
  std::string summary;   // the series' run summary; empty: looked for beside the series
  std::string x, y, by;  // a sweep's chart: parameter, measure, parameter (by: optional)
  // A sweep's runs to draw: those with these parameter values (--where NAME=VALUE).
  std::vector<std::pair<std::string, std::string>> where;
  bool pool = false;  // runs that differ in other parameters too are drawn as one
  SpreadKind spread = SpreadKind::sd;
  bool spreadGiven = false;
  int width = 1200, height = 800;
  bool logX = false;       // a sweep's parameter on a logarithmic axis
  std::optional<int> dpi;  // the resolution the file names, for print
  bool help = false;
  bool version = false;
};

// Reads the command line into `options`; false with the message in `error`.
// Every option with a value takes it as the next word or as --NAME=VALUE.
[[nodiscard]] bool parsePlotOptions(int argc, const char* const* argv, PlotOptions& options,
                                    std::string& error);

[[nodiscard]] const std::string& plotUsage();
