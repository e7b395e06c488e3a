// DSSimulationWorld: one simulation. It owns its event queue, registers
// simulated objects under their names and tells one observer of changes.
#pragma once

#include <memory>

#include "kernel/dseventqueue.h"
#include "kernel/dsobserver.h"
#include "platform/classlib/dictionary.h"

class DSSimulatedObject;

inline constexpr classlib::ClassType classDSSimulationWorld = 274;

class DSSimulationWorld : public classlib::Object {
 public:
  DSSimulationWorld();
  // Destroys the queue with its pending events, then every registered object.
  ~DSSimulationWorld() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSSimulationWorld; }
  [[nodiscard]] const char* className() const override { return "DSSimulationWorld"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream& stream) const override;

  virtual DSSimulationWorld& changed(const char* aspect);
  // Registers `o` under its name unless the name is taken; the world owns
  // what it registers. Either way `o` belongs to this world afterwards.
  virtual DSSimulationWorld& add(DSSimulatedObject* o);
  // Hands every registered object the world, in registration order.
  virtual void populate();

  std::unique_ptr<DSEventQueue> eventQueue;
  std::unique_ptr<classlib::Dictionary> simulatedObjects;
  void* observerContext = nullptr;
  DSObserver observer = nullptr;
};

DSSimulationWorld& asSimulationWorld(classlib::Object* o);
