#include <gtest/gtest.h>

#include <numbers>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspoint.h"
#include "platform/classlib/strng.h"
#include "views/sim.h"
#include "views/tests/run_fixture.h"

namespace {

using viewtest::RunTest;

TEST(SimMapping, ModelPointsMapToWindowPixels) {
  struct Case {
    double model;
    std::int16_t pixel;
  };
  for (const Case c : {Case{0.0, 300}, Case{0.125, 400}, Case{-0.0625, 250}, Case{-0.5, -100},
                       Case{0.25, 500}, Case{-0.375, 0}, Case{0.375, 600}, Case{-0.3751, 0}})
    EXPECT_EQ(windowCoordinate(c.model), c.pixel) << c.model;
}

TEST(SimMapping, ModelDirectionsMapToDrawingDegrees) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double radians;
    std::int16_t degrees;
  };
  for (const Case c : {Case{0.0, 90}, Case{pi / 2, 180}, Case{pi, 270}, Case{-pi / 2, 0},
                       Case{-pi, -90}, Case{0.1, 95}})
    EXPECT_EQ(drawingDirection(c.radians), c.degrees) << c.radians;
}

using SimTest = RunTest;

TEST_F(SimTest, SetUpAddsBadFoodGoodFoodHoleAndAntsInThisOrder) {
  numberOfBadFood = 3;
  numberOfGoodFood = 2;
  numberOfAnts = 2;
  run.setUp();
  const classlib::Array& animations = window->getAnimations();
  std::vector<classlib::ClassType> kinds;
  for (const classlib::Object& a : animations) kinds.push_back(a.isA());
  EXPECT_EQ(kinds, (std::vector<classlib::ClassType>{278, 278, 278, 278, 278, 279, 280, 280}));
  int index = 0;
  for (classlib::Object& a : animations) {
    if (index < 5) {
      EXPECT_EQ(static_cast<TDSFoodAnimation&>(a).isGood(), index >= 3);
    }
    ++index;
  }
  EXPECT_EQ(BadFoodAnimations->itemsInContainer(), 3u);
  EXPECT_EQ(GoodFoodAnimations->itemsInContainer(), 2u);
  // Each food animation stands where its position maps to; the key is the model's own object.
  DSPoint& first = asPoint(TheAntColony->badFoodPositions->objectAt(0));
  classlib::Association* entry = BadFoodAnimations->lookup(first);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(&entry->key(), &first);
  auto& food = static_cast<TDSAnimation&>(entry->value());
  EXPECT_EQ(food.getX(), windowCoordinate(first.x()));
  EXPECT_EQ(food.getY(), windowCoordinate(first.y()));
  // The ants wait at the hole, direction 0, until their first step.
  auto& ant = static_cast<TDSAntAnimation&>(*animations.objectAt(6));
  EXPECT_EQ(ant.getX(), 300);
  EXPECT_EQ(ant.getDirection(), 0);
  run.tick();
  EXPECT_NE(ant.getDirection(), 0);
  run.tearDown();
}

TEST_F(SimTest, AnAntCarriesTheFoodItTookUntilItDropsIt) {
  numberOfAnts = 1;
  run.start();
  auto& ant = static_cast<TDSAntAnimation&>(*window->getAnimations().objectAt(31));
  const std::size_t bad = BadFoodAnimations->itemsInContainer();
  const std::size_t good = GoodFoodAnimations->itemsInContainer();
  int ticks = 0;
  while (ant.carriedFood == nullptr && ticks < 100000) {
    run.tick();
    ++ticks;
  }
  ASSERT_NE(ant.carriedFood, nullptr) << "no food taken in " << ticks << " events";
  EXPECT_EQ(BadFoodAnimations->itemsInContainer() + GoodFoodAnimations->itemsInContainer(),
            bad + good - 1);
  TDSFoodAnimation& food = *ant.carriedFood;
  while (ant.carriedFood != nullptr && ticks < 200000) {
    run.tick();
    ++ticks;
    if (ant.carriedFood == nullptr) break;
    // 15 pixels ahead of the ant, give or take the truncation.
    const int dx = food.getX() - ant.getX();
    const int dy = food.getY() - ant.getY();
    EXPECT_NEAR(dx * dx + dy * dy, 225, 30);
  }
  ASSERT_EQ(ant.carriedFood, nullptr) << "food never dropped";
  const std::int16_t x = food.getX(), y = food.getY();
  for (int i = 0; i < 50; ++i) run.tick();
  EXPECT_EQ(food.getX(), x);
  EXPECT_EQ(food.getY(), y);
}

TEST_F(SimTest, TearDownLeavesNoWorldNoDictionariesAndTimeZero) {
  run.start();
  ticks(40);
  tearDownColony(*window);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(BadFoodAnimations, nullptr);
  EXPECT_EQ(GoodFoodAnimations, nullptr);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 0u);
  EXPECT_EQ(control->timeLine(), " Zeit   0: 0: 0.  0");
  run.runState = stopped;
}

// The dictionaries find food by equal coordinates, not by the very object:
// a copy of a position, or one with -0 for 0, finds the same entry.
TEST_F(SimTest, FoodIsFoundByAnyEqualPosition) {
  numberOfBadFood = 3000;
  run.start();
  ASSERT_EQ(BadFoodAnimations->itemsInContainer(), 3000u);
  for (classlib::Object& item : *TheAntColony->badFoodPositions) {
    const DSPoint& position = asPoint(&item);
    const DSCartesianPoint copy(position.x(), position.y());
    const classlib::Association* entry = BadFoodAnimations->lookup(copy);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(&entry->key(), &item);
  }
  DSCartesianPoint zero(0.0, 0.0), negativeZero(-0.0, -0.0);
  classlib::String food("food");
  ASSERT_TRUE(BadFoodAnimations->add(new classlib::Association(zero, food)));
  EXPECT_FALSE(BadFoodAnimations->add(new classlib::Association(negativeZero, food)));
  BadFoodAnimations->detach(zero);
}

struct SimDeathTest : RunTest {};

TEST_F(SimDeathTest, FailuresNameTheModuleAndLine) {
  run.setUp();
  DSAnt& ant = asAnt(&TheAntColony->simulatedObjects->begin().operator*().value());
  classlib::Object* animation = static_cast<classlib::Object*>(ant.observerContext);
  EXPECT_EXIT(updateAntAnimation(animation, ant, "adoptFood", nullptr), testing::ExitedWithCode(3),
              "Precondition violated: argument, file SIM, line 63");
  EXPECT_EXIT(updateAntAnimation(animation, ant, "adoptGoodFood", nullptr),
              testing::ExitedWithCode(3), "Precondition violated: argument, file SIM, line 70");
  EXPECT_EXIT(updateAntAnimation(animation, ant, "moved", nullptr), testing::ExitedWithCode(3),
              "Assertion failed: 0, file SIM, line 79");
  EXPECT_EXIT(buildColonyAnimations(window, *TheAntColony, nullptr, &ant),
              testing::ExitedWithCode(3), "Precondition violated: argument==0, file SIM, line 90");
  EXPECT_EXIT(buildColonyAnimations(window, *TheAntColony, "food", nullptr),
              testing::ExitedWithCode(3),
              "Assertion failed: \"unknown aspect\"==0, file SIM, line 146");
  run.tearDown();
  EXPECT_EXIT(tearDownColony(*window), testing::ExitedWithCode(3),
              "Precondition violated: TheAntColony, file SIM, line 183");
}

}  // namespace
