#include "antmodel/dsant.h"

#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "platform/crt/fatal.h"

namespace {
constexpr const char* module = "DSANT";
}

double badFoodSmell = 0.08;
double goodFoodSmell = 0.12;
double maxDirectionChange = 0.5235987755982988;
double walkWidth = 0.0125;
double directionChange = 0.37;
double searchIntensity = 0.14;

DSRandomGenerator TheRandomGenerator(1);

static_assert(sizeof(DSAnt) <= 128, "an ant fills two cache lines");

DSAnt::DSAnt(const char* aName, DSSimulationWorld* aWorld) : DSSimulatedObject(aName, aWorld) {}

DSAnt::~DSAnt() = default;

void DSAnt::receive(DSEvent* event) {
  PRECONDITION_AT(event, module, 398);
  if (event->kind != ANI) {
    DSSimulatedObject::receive(event);
    return;
  }
  if (!active) return;  // resting: this chain of steps ends here
  performAction();
  scheduleStep(1.0 / stepsPerSecond);
}

DSSimulatedObject& DSAnt::setWorld(DSSimulationWorld* aWorld) {
  DSSimulatedObject::setWorld(aWorld);
  state = foraging;
  chooseNextAction();
  active = true;
  return *this;
}

DSAnt& DSAnt::releaseFood() {
  position.setXY(0.0, 0.0);
  state = foraging;
  chooseNextAction();
  active = false;
  food = nullptr;
  // Equal times are delivered last-scheduled-first: the activation comes
  // before the step, so the ant moves again exactly at the end of its rest.
  world->eventQueue->schedule(new DSEvent(ANI, this, this, nullptr), restTime)
      .schedule(new DSEvent(AMC, this, this, new DSActivateBlock(*this)), restTime);
  changed("releaseFood", nullptr);
  return *this;
}

DSPoint* DSAnt::firstWithin(const std::vector<DSFoodField::Item>& field, double radius) const {
  const double radius2 = radius * radius;
  // The distance goes through the point arithmetic (polar form, atan2, sqrt,
  // sin, cos), which is costly; its result differs from the plain cartesian
  // one by a few units in the last place, so an item plainly out of reach by
  // the cartesian reckoning cannot be in reach by the exact one.
  const double plainlyOutOfReach = radius2 * (1.0 + 1e-9);
  const double ax = position.x();
  const double ay = position.y();
  for (const DSFoodField::Item& item : field) {
    const double dx = item.x - ax;
    const double dy = item.y - ay;
    if (dx * dx + dy * dy > plainlyOutOfReach || item.point == nullptr) continue;
    if ((*item.point - position).squaredLength() < radius2) return item.point;
  }
  return nullptr;
}

DSPoint* DSAnt::smellBadFood() {
  return firstWithin(asAntColony(world).badFoodOut(), badFoodSmell);
}

DSPoint* DSAnt::smellGoodFood() {
  return firstWithin(asAntColony(world).goodFoodOut(), goodFoodSmell);
}

DSAnt& DSAnt::performAction() {
  PRECONDITION_AT(actionBlock, module, 505);
  actionBlock->value(this);
  changed(nullptr, nullptr);
  replacedBlocks_.clear();  // the step is over: nothing uses them any more
  return *this;
}

DSAnt& DSAnt::chooseNextAction() {
  static const DSCartesianPoint hole(0.0, 0.0);
  switch (state) {
    case foraging:
      if (const DSPoint* spot = asAntColony(world).goodFoodSpot.get()) {
        replaceActionBlock(
            new DSGoToBlock(*this, *spot, new DSAdoptGoodFoodBlock, walkWidth, maxDirectionChange));
      } else {
        replaceActionBlock(new DSSearchBlock);
        direction = TheRandomGenerator.next() * pi * 2.0;
      }
      break;
    case reportingGoodFood:
      replaceActionBlock(
          new DSGoToBlock(*this, hole, new DSReportFoodBlock, walkWidth, maxDirectionChange));
      break;
    case carryingGoodFood:
    case carryingBadFood:
    case returningEmpty:
      replaceActionBlock(
          new DSGoToBlock(*this, hole, new DSReleaseFoodBlock, walkWidth, maxDirectionChange));
      break;
    default: ASSERT_AT(0, module, 539);
  }
  return *this;
}

DSAnt& DSAnt::replaceActionBlock(DSBlock* block) {
  if (actionBlock) replacedBlocks_.push_back(std::move(actionBlock));
  actionBlock.reset(block);
  return *this;
}

void DSAnt::scheduleStep(double deltaT) {
  world->eventQueue->schedule(new DSEvent(ANI, this, this, nullptr), deltaT);
}
