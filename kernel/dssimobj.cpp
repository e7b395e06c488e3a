#include "kernel/dssimobj.h"

#include <iostream>

#include "kernel/dsaction.h"
#include "kernel/dsevent.h"
#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSSIMOBJ";
}

DSSimulatedObject::DSSimulatedObject(const char* aName, DSSimulationWorld* aWorld)
    : name(new classlib::String(aName)), world(aWorld) {}

DSSimulatedObject::~DSSimulatedObject() { delete name; }

void DSSimulatedObject::print(std::ostream& stream) const { name->print(stream); }

void DSSimulatedObject::receive(DSEvent* event) {
  PRECONDITION_AT(event, module, 68);
  if (event->kind == AMC) {
    if (DSAction* action = event->argument) {
      action->value(event);
      delete action;
    }
    return;
  }
  // Flushed after every write so the report interleaves with other output.
  std::cerr << *this << std::flush << " does not understand: " << std::flush << *event << std::flush
            << '\n'
            << std::flush;
}

DSSimulatedObject& DSSimulatedObject::setWorld(DSSimulationWorld* aWorld) {
  world = aWorld;
  changed(nullptr, nullptr);
  return *this;
}

DSSimulatedObject& asSimulatedObject(classlib::Object* o) {
  PRECONDITION_AT(o->isA() == classDSSimulatedObject, module, 39);
  return static_cast<DSSimulatedObject&>(*o);
}
