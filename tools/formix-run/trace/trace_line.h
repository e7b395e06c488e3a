// One line of the trace per dispatched event of an ant:
//   time kind receiver x y direction state active
// times and reals as "%.17g", the state and the active flag as integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/common/run_observer.h"

class DSSimulatedObject;
namespace classlib {
class String;
}

// What the line of an event shows, taken right after the event is dispatched;
// it can be written out later, on another thread, while the run goes on.
struct TraceFields {
  double time;
  const char* kind;
  // The ant's name, which stays; none when the receiver is no ant, whose
  // line is empty. The text is read when the line is written, not when it is
  // taken: the run need not fetch it from memory, and the ant's own memory,
  // which the run writes, is not read on the threads that write the lines.
  const classlib::String* name;
  double x;
  double y;
  double direction;
  std::int16_t state;
  bool active;

  [[nodiscard]] static TraceFields of(double time, const char* kind,
                                      const DSSimulatedObject& receiver);
  // The same, written where it is to stay: returned, the fields would go
  // through a copy on the stack, read back before the stores are done.
  static void take(TraceFields& into, double time, const char* kind,
                   const DSSimulatedObject& receiver);
};

// Room that any line fits in.
inline constexpr std::size_t traceLineRoom = 512;

// Writes the line, with its line end, at `out`; answers its end.
char* writeTraceLine(char* out, const TraceFields& fields);

class TraceLine {
 public:
  // The line for an event of `kind` delivered to `receiver` at `time`, with
  // its line end; empty when the receiver is no ant. Valid until the next call.
  std::string_view format(double time, const char* kind, DSSimulatedObject& receiver);
  // The line of `event`, formatted at its first call for that event only.
  std::string_view of(const DispatchedEvent& event);

 private:
  char text_[traceLineRoom];
  std::string_view line_;
  std::uint64_t lineEvent_ = 0;  // the event `line_` is of; 0: none yet
};
