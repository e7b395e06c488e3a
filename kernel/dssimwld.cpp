#include "kernel/dssimwld.h"

#include <ostream>
#include <vector>

#include "kernel/dssimobj.h"
#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSSIMWLD";
}

DSSimulationWorld::DSSimulationWorld()
    : eventQueue(std::make_unique<DSEventQueue>(this)),
      simulatedObjects(std::make_unique<classlib::Dictionary>(10)) {}

DSSimulationWorld::~DSSimulationWorld() {
  eventQueue.reset();
  std::vector<classlib::Object*> registered;
  registered.reserve(simulatedObjects->itemsInContainer());
  for (const classlib::Association& pair : *simulatedObjects) registered.push_back(&pair.value());
  simulatedObjects->flush();  // before the objects: their names are the keys
  for (classlib::Object* object : registered) delete object;
}

void DSSimulationWorld::print(std::ostream& stream) const { stream << "SimulationWorld"; }

DSSimulationWorld& DSSimulationWorld::changed(const char* aspect) {
  if (observerContext && observer) observer(observerContext, *this, aspect, nullptr);
  return *this;
}

DSSimulationWorld& DSSimulationWorld::add(DSSimulatedObject* o) {
  PRECONDITION_AT(o, module, 53);
  simulatedObjects->add(new classlib::Association(*o->name, *o));
  o->world = this;
  return *this;
}

void DSSimulationWorld::populate() {
  for (const classlib::Association& pair : *simulatedObjects)
    asSimulatedObject(&pair.value()).setWorld(this);
}

DSSimulationWorld& asSimulationWorld(classlib::Object* o) {
  PRECONDITION_AT(o->isA() == classDSSimulationWorld, module, 31);
  return static_cast<DSSimulationWorld&>(*o);
}
