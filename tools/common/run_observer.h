// What a headless run does besides dispatching events: observers are told of
// every dispatched event, picture takers are handed the colony window's
// picture when they want it. The run paints only while some taker is present.
#pragma once

#include <cstdint>
#include <string>

class DSSimulatedObject;
class TraceLine;
namespace gdi {
class Image;
}

struct DispatchedEvent {
  std::uint64_t number;  // 1 for the run's first event
  double time;           // the simulated clock after the event
  const char* kind;      // "ANI", "AMC", ...
  DSSimulatedObject& receiver;
  TraceLine* trace = nullptr;  // the run's trace line, formatted once for all who read it
};

// The time of the running colony's next pending event; infinity when none is pending.
[[nodiscard]] double nextEventTime();

class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // Once, when every part is ready and the run is about to start: the time to
  // create files, so that none is touched by a run that never starts. False,
  // with the reason in `error`, and the run does not start.
  [[nodiscard]] virtual bool runStarting(std::string& /*error*/) { return true; }
  // After each dispatched event, in order; false, with the reason in `error`, ends the run.
  [[nodiscard]] virtual bool eventDispatched(const DispatchedEvent& event, std::string& error) = 0;
  // Once, when the last event has been dispatched or the run is cut short.
  [[nodiscard]] virtual bool runEnded(std::string& /*error*/) { return true; }
};

class PictureTaker {
 public:
  virtual ~PictureTaker() = default;
  // Whether a picture is wanted after `event`; `nextTime` is the time of the
  // next pending event (infinity when none is pending).
  [[nodiscard]] virtual bool pictureDue(const DispatchedEvent& event, double nextTime) = 0;
  // The colony window as it shows now; false, with the reason, ends the run.
  [[nodiscard]] virtual bool takePicture(const gdi::Image& picture, std::string& error) = 0;
  [[nodiscard]] virtual bool runEnded(std::string& /*error*/) { return true; }
};
