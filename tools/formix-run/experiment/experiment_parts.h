// The parts a run takes on for experiments, as its options ask: the JSON
// summary (with the trace's hash) and the time series.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/formix-run/experiment/json_summary.h"
#include "tools/formix-run/experiment/series_writer.h"
#include "tools/formix-run/run/headless_run.h"

class ExperimentParts {
 public:
  explicit ExperimentParts(const RunOptions& options);

  // Checks that the parts agree; false with the reason. The series file is
  // created only once the run starts.
  [[nodiscard]] bool prepare(std::string& error);
  [[nodiscard]] std::vector<RunObserver*> observers();

  // Starts the wall clock of the run.
  void started() { start_ = std::chrono::steady_clock::now(); }
  // The run's end on `out`: the JSON object, or the end lines without --summary.
  void printEnd(std::FILE* out, const RunSummary& summary) const;

 private:
  const RunOptions& options_;
  std::optional<JsonSummary> summary_;
  std::optional<SeriesWriter> series_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
