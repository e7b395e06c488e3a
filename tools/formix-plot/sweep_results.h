// A sweep's results.jsonl gathered for a chart: one measure of every run
// against one parameter, the runs grouped by that parameter's value and by
// the value of a second one, with the mean and the spread (standard
// deviation, standard error or 95 % confidence interval) over each group's
// runs (its replicates).
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/spread.h"

struct SweepPoint {
  double x;
  double mean;
  double deviation;  // the spread asked for (standard deviation, ...); 0 for a single run
  std::size_t runs;
};

struct SweepLine {
  std::optional<double> by;        // the second parameter's value; none without --by
  std::vector<SweepPoint> points;  // by x
};

struct SweepChartData {
  std::vector<SweepLine> lines;    // by their value of the second parameter
  std::size_t runs = 0;            // the runs drawn
  std::size_t failed = 0;          // rows without a summary or with an exit code
  std::size_t withoutMeasure = 0;  // runs whose measure is null (food never cleared)
  std::size_t fewestReplicates = 0, mostReplicates = 0;
  // The parameters of one value in all runs drawn, in the order of the options.
  std::vector<std::pair<std::string, double>> fixed;
  // The other parameters whose runs were drawn as one (--pool), with their values.
  std::vector<std::pair<std::string, std::vector<std::string>>> pooled;
  SpreadKind spread = SpreadKind::sd;
  // The seeds of the runs drawn: how many had one, and the seed when all had the same.
  std::size_t seeded = 0;
  std::optional<long long> sharedSeed;
  std::optional<long long> baseSeed;  // the sweep's, from which each run's own is derived
};

// What to draw of a sweep: measure `y` against parameter `x`, one line per
// value of parameter `by` (empty: one line), of the runs with the `where`
// values; runs that differ in another parameter are refused unless `pool`.
struct SweepQuery {
  std::string x, y, by;
  std::vector<std::pair<std::string, std::string>> where;
  bool pool = false;
  SpreadKind spread = SpreadKind::sd;
};

// Names a chart can use; the lists for messages.
[[nodiscard]] bool isSweepParameter(const std::string& name);
[[nodiscard]] bool isSweepMeasure(const std::string& name);
[[nodiscard]] std::string sweepParameters();
[[nodiscard]] std::string sweepMeasures();

// Reads `path` for the query; false with the reason.
[[nodiscard]] bool readSweep(const std::string& path, const SweepQuery& query, SweepChartData& data,
                             std::string& error);
