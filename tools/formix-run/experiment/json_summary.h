// --summary json: the run as one JSON object, in place of the end lines: the
// build's version, every parameter in force, the seed, what was dispatched,
// the simulated time, the colony's counts at the end, the wall time and the
// hash of the trace, and when the field was cleared of food (the simulated
// time of the event after which no item was left, or null). Keys keep this
// order; numbers read back exactly.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "tools/common/colony_counts.h"
#include "tools/common/run_observer.h"
#include "tools/formix-run/run/headless_run.h"
#include "tools/formix-run/trace/trace_hash.h"

class JsonSummary : public RunObserver {
 public:
  // `workers` threads hash the trace.
  explicit JsonSummary(unsigned workers) : hash_(workers) {}

  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;
  bool runEnded(std::string& error) override;

  // The object, on one line. The parameters are read from the model, so call
  // it while the run's parameters are still in force.
  [[nodiscard]] std::string text(const RunOptions& options, const RunSummary& summary,
                                 double wallSeconds) const;

 private:
  [[nodiscard]] static bool fieldIsEmpty();

  TraceHash hash_;
  ColonyCounts end_;
  double endTime_ = 0.0;
  std::optional<double> clearTime_;  // when the last item left the field
};

// The version of this build: `git describe` of its sources, or "unknown".
[[nodiscard]] const char* buildVersion();
