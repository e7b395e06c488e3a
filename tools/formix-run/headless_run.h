// A colony run on headless windows: the run controller and the real views,
// with a loop that ticks in place of the run timer, one event per tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "formix-run/run_options.h"

struct RunSummary {
  std::uint64_t dispatched = 0;
  std::size_t goodLeft = 0;
  std::size_t badLeft = 0;
  std::string timeLine;  // the control window's item 105 before the run is stopped
  std::uint64_t frames = 0;
  std::string error;  // why the run ended early; empty when it did not
};

// Writes the chosen options into the model's program-wide parameters.
void applyParameters(const RunOptions& options);

// Starts a fresh colony and ticks until `events` events have been dispatched
// or none is pending. With `trace` set, writes one line per dispatched event;
// with a frames directory, writes the colony window after every `every` ticks.
RunSummary runColony(const RunOptions& options, std::FILE* trace);

// "# end <dispatched> good=<left> bad=<left>", then the time line.
void printSummary(std::FILE* out, const RunSummary& summary);
