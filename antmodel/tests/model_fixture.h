// A colony-with-one-ant fixture that restores every program-wide parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "testing/model/parameter_guard.h"

namespace modeltest {

// Records every announcement of the ants it observes.
struct Announcement {
  std::string aspect;
  classlib::Object* argument;
};

inline void recordAnnouncement(void* context, classlib::Object&, const char* aspect,
                               classlib::Object* argument) {
  static_cast<std::vector<Announcement>*>(context)->push_back({aspect ? aspect : "", argument});
}

// A colony without food and one started ant at the hole.
struct OneAntColony : testing::Test {
  test_support::ParameterGuard guard;
  DSAntColony colony;
  DSAnt* ant = nullptr;
  std::vector<Announcement> announcements;

  OneAntColony() {
    colony.createBadFood(0);
    colony.createGoodFood(0);
    ant = new DSAnt("DSAnt[1]", &colony);
    colony.add(ant);
    ant->setWorld(&colony);
    ant->observer = recordAnnouncement;
    ant->observerContext = &announcements;
  }

  // Lays out food items at the given cartesian places.
  static void placeFood(std::unique_ptr<classlib::Array>& list,
                        std::initializer_list<DSCartesianPoint> at) {
    list = std::make_unique<classlib::Array>(static_cast<int>(at.size()));
    for (const DSCartesianPoint& p : at) list->add(new DSPolarPoint(p.angle(), p.radius()));
  }

  double stepLength() const { return (1.0 / ant->stepsPerSecond) * ant->speed; }

  // Evaluates the ant's current block, as one step does.
  void step() { ant->performAction(); }
};

}  // namespace modeltest
