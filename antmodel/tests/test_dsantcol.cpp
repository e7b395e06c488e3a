#include <gtest/gtest.h>

#include <string>

#include "antmodel/tests/model_fixture.h"

namespace {

using test_support::ParameterGuard;

std::vector<std::string> worldAspects;
void recordWorldAspect(void*, classlib::Object&, const char* aspect, classlib::Object*) {
  worldAspects.push_back(aspect ? aspect : "-");
}

struct Colony : testing::Test {
  ParameterGuard guard;
  DSAntColony colony;

  Colony() {
    worldAspects.clear();
    colony.observer = recordWorldAspect;
    colony.observerContext = &colony;
  }
  std::vector<std::string> antNames() const {
    std::vector<std::string> names;
    for (const classlib::Association& pair : *colony.simulatedObjects)
      names.emplace_back(asAnt(&pair.value()).name->view());
    return names;
  }
  std::vector<double> firstStepTimes() const {
    std::vector<double> times;
    for (const DSEvent* event : colony.eventQueue->pendingEvents->inOrder())
      times.push_back(event->time);
    return times;
  }
};

TEST_F(Colony, LaysOutFoodThatDoesNotDependOnTheCount) {
  DSAntColony other;
  colony.createBadFood(5).createGoodFood(3);
  other.createBadFood(20).createGoodFood(10);
  for (int i = 0; i < 5; ++i)
    EXPECT_TRUE(asPoint(colony.badFoodPositions->objectAt(i))
                    .equals(asPoint(other.badFoodPositions->objectAt(i))));
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(asPoint(colony.goodFoodPositions->objectAt(i))
                    .equals(asPoint(other.goodFoodPositions->objectAt(i))));
  // Items fill 0 .. count - 1; the slot at the upper bound stays empty.
  EXPECT_EQ(colony.badFoodPositions->upperBound(), 5);
  EXPECT_EQ(colony.badFoodPositions->objectAt(5), nullptr);
  EXPECT_EQ(colony.badFoodPositions->itemsInContainer(), 5u);
}

TEST_F(Colony, BadFoodRingsTheHoleAndGoodFoodClusters) {
  colony.createBadFood(50).createGoodFood(50);
  for (classlib::Object& item : *colony.badFoodPositions) {
    const double r = asPoint(&item).radius();
    EXPECT_GE(r, 0.4 / 3.0);
    EXPECT_LE(r, 0.4);
  }
  for (classlib::Object& item : *colony.goodFoodPositions) {
    EXPECT_NEAR(asPoint(&item).x(), 0.25, 0.025 + 1e-12);
    EXPECT_NEAR(asPoint(&item).y(), -0.25, 0.025 + 1e-12);
  }
  // The first bad item, from the first two draws of a fresh generator.
  DSRandomGenerator generator(1);
  const double d = generator.uniform(0.4 / 3.0, 0.4);
  const double a = generator.uniform(0.0, twoPi);
  EXPECT_TRUE(asPoint(colony.badFoodPositions->objectAt(0)).equals(DSPolarPoint(a, d)));
}

TEST_F(Colony, PopulateNamesAntsSchedulesTheirStartsAndAnnouncesInOrder) {
  numberOfAnts = 3;
  antStartDelay = 1.5;
  colony.populate();
  EXPECT_EQ(antNames(), (std::vector<std::string>{"DSAnt[1]", "DSAnt[2]", "DSAnt[3]"}));
  EXPECT_EQ(firstStepTimes(), (std::vector<double>{0.0, 1.5, 3.0}));
  EXPECT_EQ(worldAspects, (std::vector<std::string>{"badFoodPositions", "goodFoodPositions",
                                                    "antHole", "simulatedObjects", "-"}));
  for (const classlib::Association& pair : *colony.simulatedObjects)
    EXPECT_TRUE(asAnt(&pair.value()).active);
  // One heading drawn per ant, in registration order, after the reset.
  DSRandomGenerator expected(1);
  for (const classlib::Association& pair : *colony.simulatedObjects)
    EXPECT_EQ(asAnt(&pair.value()).direction, expected.next() * pi * 2.0);
}

TEST_F(Colony, WithoutDelayTheAntCreatedLastStepsFirst) {
  numberOfAnts = 3;
  antStartDelay = 0.0;
  colony.populate();
  DSEvent* first = colony.eventQueue->nextEvent();
  EXPECT_STREQ(first->receiver->name->c_str(), "DSAnt[3]");
  delete first;
}

TEST_F(Colony, NegativeCountsAndDelayCountAsZero) {
  numberOfAnts = -4;
  numberOfGoodFood = -1;
  numberOfBadFood = -32768;
  antStartDelay = -2.0;
  colony.populate();
  EXPECT_TRUE(colony.simulatedObjects->isEmpty());
  EXPECT_TRUE(colony.eventQueue->pendingEvents->isEmpty());
  EXPECT_TRUE(colony.goodFoodPositions->isEmpty());
  EXPECT_TRUE(colony.badFoodPositions->isEmpty());
  EXPECT_EQ(worldAspects.size(), 5u);

  DSAntColony delayed;
  numberOfAnts = 2;
  delayed.populate();
  std::vector<double> times;
  for (const DSEvent* event : delayed.eventQueue->pendingEvents->inOrder())
    times.push_back(event->time);
  EXPECT_EQ(times, (std::vector<double>{0.0, 0.0}));
}

TEST_F(Colony, TwoRunsWithTheSameParametersAreIdentical) {
  auto run = [] {
    DSAntColony c;
    c.populate();
    c.eventQueue->running = true;
    std::vector<double> trail;
    for (int i = 0; i < 3000 && !c.eventQueue->pendingEvents->isEmpty(); ++i) {
      DSEvent* event = c.eventQueue->nextEvent();
      const DSAnt& ant = asAnt(event->receiver);
      c.eventQueue->dispatch(event);
      trail.push_back(ant.position.x());
      trail.push_back(ant.position.y());
      trail.push_back(ant.direction);
    }
    return trail;
  };
  EXPECT_EQ(run(), run());
}

TEST_F(Colony, FoodCarriedHomeStaysValidUntilTheColonyIsDestroyed) {
  auto c = std::make_unique<DSAntColony>();
  c->populate();
  DSEventQueue& queue = *c->eventQueue;
  std::vector<DSPoint*> taken;
  for (int i = 0; i < 20000 && !queue.pendingEvents->isEmpty(); ++i) {
    DSEvent* event = queue.nextEvent();
    DSAnt& ant = asAnt(event->receiver);
    queue.dispatch(event);
    if (ant.food && (ant.state == carryingBadFood || ant.state == carryingGoodFood) &&
        (taken.empty() || taken.back() != ant.food))
      taken.push_back(ant.food);
  }
  ASSERT_FALSE(taken.empty());
  for (DSPoint* item : taken) EXPECT_EQ(item->isA(), classDSPoint);  // still alive (ASan checks)
  EXPECT_TRUE(c->goodFoodPositions->isEmpty() || c->goodFoodPositions->itemsInContainer() < 10u);
}

// The smell reads the food still out from a compact field beside each list:
// it must hold the list's items, in the list's order, at their coordinates.
TEST_F(Colony, TheFoodFieldHoldsTheListsItemsInOrder) {
  const auto inList = [](const classlib::Array& list) {
    std::vector<const DSPoint*> items;
    for (classlib::Object& item : list) items.push_back(&asPoint(&item));
    return items;
  };
  const auto inField = [](const std::vector<DSFoodField::Item>& field) {
    std::vector<const DSPoint*> items;
    for (const DSFoodField::Item& item : field) {
      if (item.point == nullptr) continue;  // taken, not yet cleared away
      EXPECT_EQ(item.x, item.point->x());
      EXPECT_EQ(item.y, item.point->y());
      items.push_back(item.point);
    }
    return items;
  };
  colony.createBadFood(40).createGoodFood(3);
  EXPECT_EQ(inField(colony.badFoodOut()), inList(*colony.badFoodPositions));
  EXPECT_EQ(inField(colony.goodFoodOut()), inList(*colony.goodFoodPositions));
  // Taken items leave it, the others keep their order, past the clearing away
  // of the taken ones; the other list's field stays as it is.
  for (const int index : {7,  0,  39, 12, 13, 14, 1,  2,  3,  4,  5,  6,  8, 9,
                          10, 11, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) {
    colony.takeFood(*colony.badFoodPositions, asPoint(colony.badFoodPositions->objectAt(index)));
    ASSERT_EQ(inField(colony.badFoodOut()), inList(*colony.badFoodPositions)) << index;
  }
  EXPECT_EQ(inField(colony.goodFoodOut()), inList(*colony.goodFoodPositions));
  EXPECT_LT(colony.badFoodOut().size(), 2 * colony.badFoodPositions->itemsInContainer() + 1);
  // A list changed behind its back, or laid out anew, is read again.
  const DSPoint* second = &asPoint(colony.goodFoodPositions->objectAt(1));
  colony.goodFoodPositions->detach(second);
  delete second;
  EXPECT_EQ(inField(colony.goodFoodOut()), inList(*colony.goodFoodPositions));
  colony.createBadFood(5);
  EXPECT_EQ(inField(colony.badFoodOut()), inList(*colony.badFoodPositions));
}

TEST_F(Colony, TenThousandAntsRunTwoHundredThousandEvents) {
  numberOfAnts = 10000;
  antStartDelay = 0.001;
  auto c = std::make_unique<DSAntColony>();
  c->populate();
  DSEventQueue& queue = *c->eventQueue;
  queue.running = true;
  int dispatched = 0;
  for (; dispatched < 200000 && !queue.pendingEvents->isEmpty(); ++dispatched)
    queue.dispatch(queue.nextEvent());
  EXPECT_EQ(dispatched, 200000);
  EXPECT_EQ(c->simulatedObjects->itemsInContainer(), 10000u);
}

TEST(ColonyDeathTest, ConversionChecksTheExactClass) {
  DSSimulationWorld world;
  EXPECT_EXIT(
      asAntColony(&world), testing::ExitedWithCode(3),
      "Precondition violated: o && o->isA\\(\\) == classDSAntColony, file DSANTCOL, line 44");
}

}  // namespace
