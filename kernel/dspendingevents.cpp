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

inline void DSPendingEvents::rise(std::size_t hole, const Entry& entry) {
  while (hole > 0) {
    const std::size_t parent = (hole - 1) / 2;
    if (!DeliveredAfter{}(heap_[parent], entry)) break;
    heap_[hole] = heap_[parent];
    hole = parent;
  }
  heap_[hole] = entry;
}

// The heap's two moves are written out: std::push_heap and std::pop_heap
// spend about as much on their generality as on the comparisons when only a
// few events are pending, as in a small colony.
void DSPendingEvents::add(DSEvent* event) {
  const Entry entry{event->time, insertions_++, event};
  heap_.push_back(entry);
  rise(heap_.size() - 1, entry);
}

// The hole the first leaves goes down along the earlier child to a leaf, and
// the last entry rises into it from there: one comparison a level on the way
// down, and the last entry, due late, seldom rises far.
DSEvent* DSPendingEvents::takeFirst() {
  DSEvent* const first = heap_.front().event;
  const Entry last = heap_.back();
  heap_.pop_back();
  const std::size_t size = heap_.size();
  if (size > 0) {
    std::size_t hole = 0;
    for (std::size_t child = 1; child < size; child = 2 * hole + 1) {
      if (child + 1 < size && DeliveredAfter{}(heap_[child], heap_[child + 1])) ++child;
      heap_[hole] = heap_[child];
      hole = child;
    }
    rise(hole, last);
  }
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
