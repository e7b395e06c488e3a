#include "tools/formix-run/run/deferred_time_line.h"

DeferredTimeLine::DeferredTimeLine(DSEventQueue& queue) : queue_(queue), observer_(queue.observer) {
  queue_.observer = nullptr;
}

void DeferredTimeLine::restore(bool anEventWasDispatched) {
  queue_.observer = observer_;
  if (anEventWasDispatched) queue_.changed();
}
