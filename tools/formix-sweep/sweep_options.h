// Command line of formix-sweep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/formix-sweep/design.h"

struct SweepOptions {
  std::string path;  // the CSV design, or the results directory of --table and --merge
  std::vector<Setting> vary;
  DesignDefaults defaults;
  // The words that give the design, as a task of the same sweep is given them
  // (the CSV file's path made absolute by the caller).
  std::vector<std::string> designWords;

  bool list = false;
  std::optional<std::uint64_t> runIndex;
  unsigned jobs = 0;  // 0: one per core
  std::string out;
  std::optional<double> timeout;
  std::optional<double> seriesEvery;
  bool force = false;

  bool table = false;
  bool csv = false;
  bool merge = false;
  bool slurm = false;
  bool submit = false;
  bool wait = false;
  bool help = false;
  bool version = false;
};

struct ParsedSweepOptions {
  SweepOptions options;
  std::string error;  // empty when the command line was valid
};

[[nodiscard]] ParsedSweepOptions parseSweepOptions(int argc, const char* const* argv);

[[nodiscard]] const char* sweepUsage();
