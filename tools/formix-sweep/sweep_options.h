// Command line of formix-sweep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/spread.h"
#include "tools/formix-sweep/design.h"

struct SweepOptions {
  std::string path;  // the CSV design, or the directory of --table, --merge and the like
  std::vector<Setting> vary;
  std::optional<SamplePlan> sample;  // --sample with its --range options
  DesignDefaults defaults;
  // The words that give the design, as a task of the same sweep is given them
  // (the CSV file's path made absolute by the caller).
  std::vector<std::string> designWords;

  bool list = false;
  std::optional<std::uint64_t> runIndex;
  std::optional<std::uint64_t> task;         // an array task's block of runs
  std::optional<std::uint64_t> runsPerTask;  // runs in each task's block
  unsigned jobs = 0;                         // 0: one per core
  std::string out;
  std::optional<double> timeout;
  std::optional<double> seriesEvery;
  bool force = false;
  bool retryFailed = false;

  bool table = false;
  bool perRun = false;
  bool csv = false;
  std::optional<SpreadKind> error;  // --error; unset: the standard deviation
  bool seriesTable = false;
  std::string sensitivity;  // the measure of --sensitivity
  bool merge = false;
  bool slurm = false;
  bool submit = false;
  bool wait = false;
  bool help = false;
  bool version = false;
};

// Reads the command line into `options`; false with the message in `error`.
// Every option with a value takes it as the next word or as --NAME=VALUE.
[[nodiscard]] bool parseSweepOptions(int argc, const char* const* argv, SweepOptions& options,
                                     std::string& error);

// A combination of options that does not go together, or empty.
[[nodiscard]] std::string conflictIn(const SweepOptions& options);

[[nodiscard]] const std::string& sweepUsage();
