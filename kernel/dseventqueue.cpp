#include "kernel/dseventqueue.h"

#include <ostream>

#include "kernel/dsevent.h"
#include "kernel/dssimobj.h"
#include "kernel/dssimwld.h"
#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSEQUEUE";
}

DSEventQueue::DSEventQueue(DSSimulationWorld* aWorld)
    : pendingEvents(std::make_unique<DSPendingEvents>()), world(aWorld) {}

DSEventQueue::~DSEventQueue() = default;

bool DSEventQueue::equals(const classlib::Object&) const { ASSERT_AT(0, module, 44); }

void DSEventQueue::print(std::ostream& stream) const {
  stream << "SortedArray {";
  const char* separator = " ";
  for (const DSEvent* event : pendingEvents->inOrder()) {
    stream << separator << *event;
    separator = ",\n    ";
  }
  stream << " }";
}

DSEvent* DSEventQueue::nextEvent() {
  PRECONDITION_AT(!pendingEvents->isEmpty(), module, 70);
  return pendingEvents->takeFirst();
}

DSEventQueue& DSEventQueue::dispatch(DSEvent* current) {
  PRECONDITION_AT(current && current->receiver, module, 84);
  currentTime = current->time;
  current->receiver->receive(current);
  changed();
  delete current;
  return *this;
}

DSEventQueue& DSEventQueue::run() {
  while (!pendingEvents->isEmpty() && running) dispatch(nextEvent());
  return *this;
}

DSEventQueue& DSEventQueue::start() {
  PRECONDITION_AT(world, module, 110);
  world->populate();
  running = true;
  return run();
}

DSEventQueue& DSEventQueue::step() {
  PRECONDITION_AT(world, module, 122);
  running = false;
  if (!pendingEvents->isEmpty()) dispatch(nextEvent());
  return *this;
}

DSEventQueue& DSEventQueue::reset() {
  PRECONDITION_AT(world, module, 134);
  running = false;
  currentTime = 0.0;
  pendingEvents->flush();
  return changed();
}

DSEventQueue& DSEventQueue::changed() {
  if (observerContext && observer) observer(observerContext, *this);
  return *this;
}
