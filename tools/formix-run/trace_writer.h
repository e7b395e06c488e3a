// The trace: one line per event of an ant (see trace_line.h) on a stream.
#pragma once

#include <cstdio>

#include "formix-run/run_observer.h"
#include "formix-run/trace_line.h"

class TraceWriter : public RunObserver {
 public:
  explicit TraceWriter(std::FILE* out) : out_(out) {}
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;

 private:
  std::FILE* out_;
  TraceLine line_;
};
