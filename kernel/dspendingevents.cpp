#include "kernel/dspendingevents.h"

#include <algorithm>

#include "kernel/dsaction.h"
#include "kernel/dsevent.h"

namespace {

// An undelivered AMC event still holds its action: nobody else will destroy it.
void discard(DSEvent* event) {
  if (event->kind == AMC) delete event->argument;
  delete event;
}

}  // namespace

DSPendingEvents::~DSPendingEvents() { flush(); }

void DSPendingEvents::add(DSEvent* event) {
  heap_.push_back(Entry{event->time, insertions_++, event});
  std::push_heap(heap_.begin(), heap_.end(), DeliveredAfter{});
}

DSEvent* DSPendingEvents::takeFirst() {
  std::pop_heap(heap_.begin(), heap_.end(), DeliveredAfter{});
  DSEvent* first = heap_.back().event;
  heap_.pop_back();
  return first;
}

void DSPendingEvents::flush() {
  for (const Entry& entry : heap_) discard(entry.event);
  heap_.clear();
}

std::vector<const DSEvent*> DSPendingEvents::inOrder() const {
  std::vector<Entry> sorted = heap_;
  std::sort(sorted.begin(), sorted.end(),
            [](const Entry& a, const Entry& b) { return DeliveredAfter{}(b, a); });
  std::vector<const DSEvent*> events;
  events.reserve(sorted.size());
  for (const Entry& entry : sorted) events.push_back(entry.event);
  return events;
}
