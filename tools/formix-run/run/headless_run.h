// A colony run on headless windows: the run controller and the real views,
// with a loop that ticks in place of the run timer, one event per tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/run_observer.h"
#include "tools/common/run_options.h"
#include "tools/formix-run/run/run_end.h"

struct RunSummary {
  std::uint64_t dispatched = 0;
  std::size_t goodLeft = 0;
  std::size_t badLeft = 0;
  std::string timeLine;  // the control window's item 105 before the run is stopped
  std::uint64_t frames = 0;
  std::string error;                           // why the run ended early; empty when it did not
  RunEndReason ended = RunEndReason::running;  // running: stopped by a signal or a failure
};

// What the run does besides dispatching events, in the order they are told.
struct RunParts {
  std::vector<RunObserver*> observers;
  std::vector<PictureTaker*> pictureTakers;
};

// Writes the chosen options into the model's program-wide parameters.
void applyParameters(const RunOptions& options);

// Starts a fresh colony and ticks until the run's end (RunEnd), a part fails
// or a stop signal arrives. The colony window is painted only when some
// picture taker is present.
RunSummary runColony(const RunOptions& options, const RunParts& parts);

// The run as the options ask for it: with `trace` set, one line per dispatched
// event on it; with a frames directory, a frame after every `every` ticks;
// `more` observers are told after the trace.
RunSummary runColony(const RunOptions& options, std::FILE* trace,
                     const std::vector<RunObserver*>& more = {});

// "# end <dispatched> good=<left> bad=<left>" (with " until=T" or " cleared"
// for a run that ended so), then the time line.
void printSummary(std::FILE* out, const RunSummary& summary, const RunOptions& options);
