// One line of the trace per dispatched event of an ant:
//   time kind receiver x y direction state active
// times and reals as "%.17g", the state and the active flag as integers.
#pragma once

#include <string_view>

class DSSimulatedObject;

class TraceLine {
 public:
  // The line for an event of `kind` delivered to `receiver` at `time`, with
  // its line end; empty when the receiver is no ant. Valid until the next call.
  std::string_view format(double time, const char* kind, DSSimulatedObject& receiver);

 private:
  char text_[512];
};
