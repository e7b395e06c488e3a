// A colony run without any window: populate, set running, and dispatch one
// event at a time as the run timer would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "formix-run/run_options.h"

struct RunSummary {
  std::uint64_t dispatched = 0;
  std::size_t goodLeft = 0;
  std::size_t badLeft = 0;
};

// Writes the chosen options into the model's program-wide parameters.
void applyParameters(const RunOptions& options);

// Runs a fresh colony; with `trace` set, writes one line per dispatched event.
RunSummary runColony(std::uint64_t events, std::FILE* trace);

// "# end <dispatched> good=<left> bad=<left>"
void printSummary(std::FILE* out, const RunSummary& summary);
