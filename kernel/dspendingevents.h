// The pending events of a queue, earliest first.
//
// Order: ascending `time`; among equal times the event added last comes
// first (it is placed in front of every event that is not earlier). This is
// the order of a sorted array that inserts in front of the first element not
// less than the new one, kept in a binary heap keyed by (time, insertion
// number) so that `add` and `takeFirst` cost O(log n) and there is no limit
// but memory. Owns its events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class DSEvent;

class DSPendingEvents {
 public:
  DSPendingEvents() = default;
  DSPendingEvents(const DSPendingEvents&) = delete;
  DSPendingEvents& operator=(const DSPendingEvents&) = delete;
  ~DSPendingEvents();

  // Takes ownership; the event's `time` must not change while it is pending.
  void add(DSEvent* event);
  // Removes the earliest event and hands it to the caller. Not on an empty set.
  [[nodiscard]] DSEvent* takeFirst();
  // The event takeFirst would hand out, still pending. Not on an empty set.
  [[nodiscard]] const DSEvent& first() const { return *heap_.front().event; }
  // Destroys every pending event.
  void flush();

  [[nodiscard]] bool isEmpty() const { return heap_.empty(); }
  [[nodiscard]] std::size_t size() const { return heap_.size(); }
  // The pending events in delivery order.
  [[nodiscard]] std::vector<const DSEvent*> inOrder() const;

 private:
  struct Entry {
    double time;
    std::uint64_t insertion;
    DSEvent* event;
  };
  // True when `a` is delivered after `b`: the heap keeps the earliest on top.
  // A function object rather than a function, so that the heap's loops inline
  // it: a pop at 10 000 pending events makes some 17 comparisons.
  struct DeliveredAfter {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.time > b.time || (a.time == b.time && a.insertion < b.insertion);
    }
  };

  // Moves `entry` up from `hole` past the parents due after it, and puts it there.
  void rise(std::size_t hole, const Entry& entry);
  void fetchAhead() const;

  std::vector<Entry> heap_;
  std::uint64_t insertions_ = 0;
};
