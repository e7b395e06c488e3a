// DSSimulatedObject: the base of everything that acts in a simulation. It has
// a name, belongs to a world, receives the events delivered to it, and tells
// at most one observer of its changes.
#pragma once

#include "kernel/dsobserver.h"
#include "platform/classlib/strng.h"

class DSEvent;
class DSSimulationWorld;

inline constexpr classlib::ClassType classDSSimulatedObject = 272;

class DSSimulatedObject : public classlib::Object {
 public:
  DSSimulatedObject(const char* aName, DSSimulationWorld* aWorld);
  ~DSSimulatedObject() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classDSSimulatedObject; }
  [[nodiscard]] const char* className() const override { return "DSSimulatedObject"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream& stream) const override;

  // Calls the observer when both it and its context are set.
  virtual DSSimulatedObject& changed(const char* aspect, classlib::Object* argument) {
    if (observerContext && observer) observer(observerContext, *this, aspect, argument);
    return *this;
  }
  // AMC: evaluates the carried action with the event and destroys the action.
  // Any other kind is reported as not understood on the standard error stream.
  virtual void receive(DSEvent* event);
  virtual DSSimulatedObject& setWorld(DSSimulationWorld* aWorld);

  classlib::String* name;  // owned; also the world's registry key
  DSSimulationWorld* world;
  void* observerContext = nullptr;
  DSObserver observer = nullptr;
};

// Checked conversion; only objects of exactly this class pass.
DSSimulatedObject& asSimulatedObject(classlib::Object* o);
