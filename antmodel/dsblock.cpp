/*
 * Carries out an ant's behaviour one step per evaluation. A search ends by range or by smell, and
 * a walk ends by evaluating its arrival block; either then sets the ant's state and lets
 * chooseNextAction install the next block, except that a smelled bad item gets its walk directly.
 * Replacing a block from within its own evaluation works because the ant keeps the old one until
 * performAction is done.
 */
#include "antmodel/dsblock.h"

#include <cmath>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "platform/crt/fatal.h"

namespace {

constexpr const char* module = "DSBLOCK";

// With the defaults, 1/9 s at speed 0.12 gives a step of about 0.0133.
double stepLength(const DSAnt& ant) { return (1.0 / ant.stepsPerSecond) * ant.speed; }

inline void moveOneStep(DSAnt& ant, double s) { ant.position += DSPolarPoint(ant.direction, s); }

DSAntColony& colonyOf(const DSAnt& ant) { return asAntColony(ant.world); }

}  // namespace

classlib::Object* DSBlock::value() { ASSERT_AT(0, module, 35); }
classlib::Object* DSBlock::value(classlib::Object*) { ASSERT_AT(0, module, 36); }
classlib::Object* DSBlock::value(classlib::Object*, classlib::Object*) { ASSERT_AT(0, module, 37); }

classlib::Object* DSSearchBlock::value(classlib::Object* anAnt) {
  DSAnt& ant = asAnt(anAnt);
  const double s = stepLength(ant);
  distanceWalked += s;
  moveOneStep(ant, s);
  // At the default step this takes about 90 steps. The test comes before smelling, so an ant past
  // its range ignores food within reach.
  if (distanceWalked > searchRange) {
    ant.state = returningEmpty;
    ant.chooseNextAction();
    return nullptr;
  }
  if (DSPoint* f = ant.smellGoodFood()) {
    ant.food = f;  // not taken: the ant goes home to report the spot
    ant.state = reportingGoodFood;
    ant.chooseNextAction();
    return nullptr;
  }
  // The item is detached as soon as it is smelled, so no other ant can head for it. A maxChange of
  // 0.0 makes the walk straight, and the state stays foraging until arrival.
  if (DSPoint* f = ant.smellBadFood()) {
    DSAntColony& colony = colonyOf(ant);
    colony.takeFood(*colony.badFoodPositions, *f);
    ant.food = f;
    ant.replaceActionBlock(new DSGoToBlock(ant, *f, new DSAdoptFoodBlock, walkWidth, 0.0));
    return nullptr;
  }
  // One draw serves twice: below searchIntensity, r is stretched to a full turn. With 0.14, r =
  // 0.07 gives a heading of pi.
  const double r = TheRandomGenerator.next();
  if (r < searchIntensity) ant.direction = (r / searchIntensity) * pi * 2.0;
  return nullptr;
}

// Copies the target's coordinates, so the walk goes on unchanged if the colony's spot is reset,
// and takes ownership of the arrival block.
DSGoToBlock::DSGoToBlock(DSAnt& ant, const DSPoint& target, DSBlock* anArrivalBlock, double w,
                         double m)
    : startPoint(ant.position.x(), ant.position.y()),
      targetPoint(target.x(), target.y()),
      arrivalBlock(anArrivalBlock),
      width(w),
      maxChange(m),
      baseDirection((targetPoint - startPoint).angle()),
      lateralDrift(0.0),
      distance2((targetPoint - startPoint).squaredLength()),
      previousDistance2(distance2) {
  ant.direction = baseDirection;
}

classlib::Object* DSGoToBlock::value(classlib::Object* anAnt) {
  DSAnt& ant = asAnt(anAnt);
  const double s = stepLength(ant);
  moveOneStep(ant, s);
  distance2 = (ant.position - targetPoint).squaredLength();
  // Close to the target, or once a step has led away from it, the ant stops meandering and aims
  // straight at it. Arrival means within about 1.41 steps.
  if (distance2 < width * width || previousDistance2 < distance2) {
    ant.direction = (targetPoint - ant.position).angle();
    if (distance2 < 2.0 * s * s) {
      arrivalBlock->value(&ant);  // may replace this block: touch nothing of it after
      return nullptr;
    }
    // Keeps the ant homing: the next step again finds previousDistance2 < distance2, provided it
    // shortens the squared distance by less than 0.1.
    previousDistance2 = distance2 - 0.1;
    return nullptr;
  }
  const double r = TheRandomGenerator.next();
  if (r < directionChange) {
    // Maps r from [0, directionChange) to [-maxChange, maxChange): with 0.37, r = 0.2775 gives
    // half of maxChange.
    double delta = maxChange * (r / directionChange * 2.0) - maxChange;
    const double lateral = std::sin(delta) * s;
    lateralDrift += lateral;
    if (std::fabs(lateralDrift) >= width) {  // mirror the change back into the corridor
      // With width 0.0125, a drift of 0.010 and a lateral of 0.005 reach 0.015; taking off 0.010
      // leaves 0.005, as if the turn had gone the other way.
      lateralDrift += -2.0 * lateral;
      delta = -1.0 * delta;
    }
    // Added to baseDirection, not to the present heading, so successive changes do not pile up.
    ant.direction = baseDirection + delta;
  }
  previousDistance2 = distance2;
  return nullptr;
}

classlib::Object* DSAdoptGoodFoodBlock::value(classlib::Object* anAnt) {
  DSAnt& ant = asAnt(anAnt);
  // Smells afresh, since the reporter left its item lying and other ants may have emptied the
  // place since.
  DSPoint* f = ant.smellGoodFood();
  ant.food = f;
  DSAntColony& colony = colonyOf(ant);
  if (f) {
    colony.takeFood(*colony.goodFoodPositions, *f);
    ant.state = carryingGoodFood;
    ant.chooseNextAction();
    ant.changed("adoptGoodFood", f);
  } else {
    colony.goodFoodSpot.reset();  // the spot is exhausted
    ant.state = returningEmpty;
    ant.chooseNextAction();
  }
  return nullptr;
}

// The search step has already detached the item and set ant.food; only the state and the way home
// remain.
classlib::Object* DSAdoptFoodBlock::value(classlib::Object* anAnt) {
  DSAnt& ant = asAnt(anAnt);
  ant.state = carryingBadFood;
  ant.chooseNextAction();
  ant.changed("adoptFood", ant.food);
  return nullptr;
}

classlib::Object* DSReleaseFoodBlock::value(classlib::Object* anAnt) {
  asAnt(anAnt).releaseFood();
  return nullptr;
}

classlib::Object* DSReportFoodBlock::value(classlib::Object* anAnt) {
  DSAnt& ant = asAnt(anAnt);
  // Must precede releaseFood, which clears ant.food and plans the next trip from goodFoodSpot;
  // this way the reporter itself returns to the spot.
  colonyOf(ant).goodFoodSpot = ant.food->copy();
  ant.releaseFood();
  return nullptr;
}

// Only sets the flag; the step event queued for the same instant restarts the chain of steps.
classlib::Object* DSActivateBlock::value(classlib::Object*) {
  ant->active = true;
  return nullptr;
}
