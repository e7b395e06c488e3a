// One line of the trace per dispatched event of an ant:
//   time kind receiver x y direction state active
// times and reals as "%.17g", the state and the active flag as integers.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/formix-run/run_observer.h"

class DSSimulatedObject;

class TraceLine {
 public:
  // The line for an event of `kind` delivered to `receiver` at `time`, with
  // its line end; empty when the receiver is no ant. Valid until the next call.
  std::string_view format(double time, const char* kind, DSSimulatedObject& receiver);
  // The line of `event`, formatted at its first call for that event only.
  std::string_view of(const DispatchedEvent& event);

 private:
  char text_[512];
  std::string_view line_;
  std::uint64_t lineEvent_ = 0;  // the event `line_` is of; 0: none yet
};
