// Nothing shows the control window of a headless run, so its time line is
// written once, when the run ends, instead of after every event: the text
// depends on the queue's time alone, so it is the same.
#pragma once

#include "kernel/dseventqueue.h"

class DeferredTimeLine {
 public:
  // Takes the queue's observer away until `restore`.
  explicit DeferredTimeLine(DSEventQueue& queue);
  DeferredTimeLine(const DeferredTimeLine&) = delete;
  DeferredTimeLine& operator=(const DeferredTimeLine&) = delete;

  // Gives the observer back and, when an event was dispatched meanwhile, tells
  // it once, as it would have been told after the last one.
  void restore(bool anEventWasDispatched);

 private:
  DSEventQueue& queue_;
  DSQueueObserver observer_;
};
