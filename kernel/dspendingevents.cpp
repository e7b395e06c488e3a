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
  fetchAhead();
  return first;
}

// The event delivered next is now on top, and the one after it (unless one
// scheduled meanwhile comes first) is one of the top's two children. A large
// colony's events and their receivers are spread over more memory than the
// caches hold: fetching the top's receiver and the children's events now,
// while the taken event is dispatched, spares the next dispatches the wait.
void DSPendingEvents::fetchAhead() const {
  const std::size_t size = heap_.size();
  if (size == 0) return;
  const auto* receiver = reinterpret_cast<const char*>(heap_[0].event->receiver);
  __builtin_prefetch(receiver);
  __builtin_prefetch(receiver + 64);
  for (std::size_t child = 1; child <= 2 && child < size; ++child)
    __builtin_prefetch(heap_[child].event);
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
