// A colony-with-one-ant fixture that restores every program-wide parameter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"

namespace modeltest {

class ParameterGuard {
 public:
  ParameterGuard()
      : ants_(numberOfAnts),
        good_(numberOfGoodFood),
        bad_(numberOfBadFood),
        delay_(antStartDelay),
        badSmell_(badFoodSmell),
        goodSmell_(goodFoodSmell),
        maxTurn_(maxDirectionChange),
        width_(walkWidth),
        turn_(directionChange),
        search_(searchIntensity),
        randomState_(TheRandomGenerator.state) {}
  ~ParameterGuard() {
    numberOfAnts = ants_;
    numberOfGoodFood = good_;
    numberOfBadFood = bad_;
    antStartDelay = delay_;
    badFoodSmell = badSmell_;
    goodFoodSmell = goodSmell_;
    maxDirectionChange = maxTurn_;
    walkWidth = width_;
    directionChange = turn_;
    searchIntensity = search_;
    TheRandomGenerator.state = randomState_;
  }

 private:
  std::int16_t ants_, good_, bad_;
  double delay_, badSmell_, goodSmell_, maxTurn_, width_, turn_, search_, randomState_;
};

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
  ParameterGuard guard;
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
