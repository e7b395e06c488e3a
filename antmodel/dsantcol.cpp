/*
 * Builds a run's world and sets its ants going. populate lays out both food lists, resets the
 * shared generator, queues one step event per ant and finally gives the ants their world, which
 * picks their first action. Food positions come from local generators with a fixed seed, so
 * earlier draws from the shared one cannot alter a layout.
 */
#include "antmodel/dsantcol.h"

#include <algorithm>
#include <cstdio>

#include "antmodel/dsant.h"
#include "kernel/dsevent.h"
#include "kernel/dsrg.h"
#include "platform/crt/fatal.h"

namespace {

constexpr double goodFoodCentreX = 0.25;
constexpr double goodFoodCentreY = -0.25;
constexpr double goodFoodSpread = 0.025;

// A food list: slots 0 to count - 1 for the items, slot count left empty.
std::unique_ptr<classlib::Array> newFoodList(int count) {
  return std::make_unique<classlib::Array>(count, 0, 0);
}

}  // namespace

std::int16_t numberOfAnts = 2;
double antStartDelay = 1.0;
std::int16_t numberOfGoodFood = 10;
std::int16_t numberOfBadFood = 20;

DSAntColony::DSAntColony() : takenFood_(15, 0, 16) {}

DSAntColony::~DSAntColony() = default;

void DSAntColony::populate() {
  createBadFood(std::max<int>(numberOfBadFood, 0));
  createGoodFood(std::max<int>(numberOfGoodFood, 0));
  TheRandomGenerator.reset();
  const double startDelay = std::max(antStartDelay, 0.0);
  for (int i = 1; i <= numberOfAnts; ++i) {
    // The longest name, "DSAnt[32767]", takes 13 bytes with its terminator.
    char name[16];
    std::snprintf(name, sizeof name, "DSAnt[%d]", i);
    auto* ant = new DSAnt(name, this);
    add(ant);
    eventQueue->schedule(new DSEvent(ANI, ant, nullptr, nullptr), (i - 1) * startDelay);
  }
  // This must follow the reset and createGoodFood: setWorld draws each heading from the shared
  // generator and looks at goodFoodSpot.
  for (const classlib::Association& pair : *simulatedObjects) asAnt(&pair.value()).setWorld(this);
  changed("badFoodPositions")
      .changed("goodFoodPositions")
      .changed("antHole")
      .changed("simulatedObjects")
      .changed(nullptr);
}

DSAntColony& DSAntColony::createBadFood(int count) {
  badFoodPositions = newFoodList(count);
  DSRandomGenerator generator(1);
  for (int i = 0; i < count; ++i) {
    // The distance, not the area, is uniform, so items lie denser towards the inner edge of the
    // ring.
    const double d = generator.uniform(foodAreaRadius / 3.0, foodAreaRadius);
    const double a = generator.uniform(0.0, twoPi);
    badFoodPositions->add(new DSPolarPoint(a, d));
  }
  return *this;
}

DSAntColony& DSAntColony::createGoodFood(int count) {
  goodFoodPositions = newFoodList(count);
  DSRandomGenerator generator(1);
  const DSCartesianPoint centre(goodFoodCentreX, goodFoodCentreY);
  for (int i = 0; i < count; ++i) {
    // A draw of 0.75 gives 0.75 * 0.05 - 0.025 = 0.0125.
    const double dx = generator.next() * 2.0 * goodFoodSpread - goodFoodSpread;
    const double dy = generator.next() * 2.0 * goodFoodSpread - goodFoodSpread;
    const DSPoint::Handle item = centre + DSCartesianPoint(dx, dy);
    goodFoodPositions->add(new DSPolarPoint(item.angle(), item.radius()));
  }
  // A spot kept from an earlier layout would send ants to a place without food.
  goodFoodSpot.reset();
  return *this;
}

void DSAntColony::takeFood(classlib::Array& list, DSPoint& item) {
  // If detach fails, nothing is stored, so an item is not added to takenFood_ twice.
  if (!list.detach(&item)) return;
  takenFood_.add(&item);
  badFoodField_.take(list, item);
  goodFoodField_.take(list, item);
}
