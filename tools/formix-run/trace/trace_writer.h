// The trace: one line per event of an ant (see trace_line.h), written to an
// output that frames may hold back.
#pragma once

#include "tools/common/held_output.h"
#include "tools/common/run_observer.h"
#include "tools/formix-run/trace/trace_line.h"

class TraceWriter : public RunObserver {
 public:
  explicit TraceWriter(HeldOutput& out) : out_(out) {}
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;

 private:
  HeldOutput& out_;
};
