// DSEventQueue: the pending events of a world and the simulation clock.
// The clock jumps to each event's time as the event is dispatched.
#pragma once

#include <memory>

#include "kernel/dsevent.h"
#include "kernel/dspendingevents.h"
#include "platform/classlib/object.h"
#include "platform/crt/fatal.h"

class DSEvent;
class DSEventQueue;
class DSSimulationWorld;

inline constexpr classlib::ClassType classDSEventQueue = 270;

using DSQueueObserver = void (*)(void* context, DSEventQueue& queue);

class DSEventQueue final : public classlib::Object {
 public:
  explicit DSEventQueue(DSSimulationWorld* aWorld);
  ~DSEventQueue() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSEventQueue; }
  [[nodiscard]] const char* className() const override { return "DSEventQueue"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 65535; }
  [[nodiscard]] bool equals(const classlib::Object&) const override;  // not supported
  void print(std::ostream& stream) const override;

  // Takes ownership of `event`, due `deltaT` (>= 0) after the current time.
  // O(log n) in the number of pending events. Inline: every step schedules one.
  virtual DSEventQueue& schedule(DSEvent* event, double deltaT) {
    PRECONDITION_AT(event && deltaT >= 0.0, "DSEQUEUE", 58);
    event->sendTime = currentTime;
    event->time = currentTime + deltaT;
    pendingEvents->add(event);
    return *this;
  }
  // Removes the earliest pending event; the caller must dispatch it.
  virtual DSEvent* nextEvent();
  // Advances the clock to `current`, delivers it, notifies, destroys it.
  virtual DSEventQueue& dispatch(DSEvent* current);
  virtual DSEventQueue& run();
  virtual DSEventQueue& start();
  virtual DSEventQueue& step();
  // Stops, sets the clock to zero, destroys every pending event, notifies.
  virtual DSEventQueue& reset();
  virtual DSEventQueue& changed();

  void* observerContext = nullptr;
  DSQueueObserver observer = nullptr;
  std::unique_ptr<DSPendingEvents> pendingEvents;
  bool running = false;
  double currentTime = 0.0;
  DSSimulationWorld* world;
};
