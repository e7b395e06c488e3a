#include <gtest/gtest.h>

#include <cmath>

#include "antmodel/tests/model_fixture.h"

namespace {

using modeltest::OneAntColony;

// An arrival block that counts its evaluations.
class CountingBlock : public DSBlock {
 public:
  explicit CountingBlock(int& count) : count_(count) {}
  using DSBlock::value;
  classlib::Object* value(classlib::Object*) override {
    ++count_;
    return nullptr;
  }

 private:
  int& count_;
};

using SearchBlock = OneAntColony;

TEST_F(SearchBlock, EndsAtTheFirstStepBeyondTheSearchRange) {
  searchIntensity = 0.0;
  int steps = 0;
  while (ant->state == foraging) {
    step();
    ++steps;
  }
  EXPECT_EQ(steps, 91);
  EXPECT_EQ(ant->state, returningEmpty);
  EXPECT_NE(dynamic_cast<DSGoToBlock*>(ant->actionBlock.get()), nullptr);
}

TEST_F(SearchBlock, WithoutIntensityWalksStraightYetDrawsEveryStep) {
  searchIntensity = 0.0;
  const double heading = ant->direction;
  DSRandomGenerator expected(1);
  expected.state = TheRandomGenerator.state;
  for (int i = 0; i < 10; ++i) {
    step();
    (void)expected.next();
  }
  EXPECT_EQ(ant->direction, heading);
  EXPECT_EQ(TheRandomGenerator.state, expected.state);
}

TEST_F(SearchBlock, NewHeadingIsTheDrawScaledOverTheCircle) {
  searchIntensity = 1.0;
  DSRandomGenerator expected(1);
  expected.state = TheRandomGenerator.state;
  step();
  EXPECT_EQ(ant->direction, (expected.next() / 1.0) * pi * 2.0);
}

TEST_F(SearchBlock, ReportsGoodFoodBeforeBadFoodAndLeavesItInItsList) {
  placeFood(colony.goodFoodPositions, {DSCartesianPoint(0.05, 0.0)});
  placeFood(colony.badFoodPositions, {DSCartesianPoint(0.02, 0.0)});
  step();
  EXPECT_EQ(ant->state, reportingGoodFood);
  EXPECT_EQ(ant->food, colony.goodFoodPositions->objectAt(0));
  EXPECT_EQ(colony.goodFoodPositions->itemsInContainer(), 1u);
  EXPECT_EQ(colony.badFoodPositions->itemsInContainer(), 1u);
}

TEST_F(SearchBlock, BadFoodLeavesItsListAtOnceAndIsApproachedStraight) {
  placeFood(colony.badFoodPositions, {DSCartesianPoint(0.0, 0.05)});
  DSPoint* item = &asPoint(colony.badFoodPositions->objectAt(0));
  step();
  EXPECT_EQ(ant->state, foraging);
  EXPECT_EQ(ant->food, item);
  EXPECT_TRUE(colony.badFoodPositions->isEmpty());
  auto* walk = dynamic_cast<DSGoToBlock*>(ant->actionBlock.get());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->maxChange, 0.0);
  EXPECT_EQ(ant->direction, walk->baseDirection);
  EXPECT_EQ(item->x(), walk->targetPoint.x());
}

TEST_F(SearchBlock, SmellComparisonsAreStrict) {
  ant->position.setXY(0.0, 0.0);
  placeFood(colony.goodFoodPositions, {DSCartesianPoint(goodFoodSmell, 0.0)});
  EXPECT_EQ(ant->smellGoodFood(), nullptr);
  placeFood(colony.goodFoodPositions,
            {DSCartesianPoint(goodFoodSmell, 0.0), DSCartesianPoint(goodFoodSmell * 0.99, 0.0)});
  EXPECT_EQ(ant->smellGoodFood(), colony.goodFoodPositions->objectAt(1));
  badFoodSmell = 0.0;
  placeFood(colony.badFoodPositions, {DSCartesianPoint(0.0, 0.0)});
  EXPECT_EQ(ant->smellBadFood(), nullptr);
}

using GoToBlock = OneAntColony;

TEST_F(GoToBlock, AWalkToItsOwnStartArrivesOnTheFirstStep) {
  int arrivals = 0;
  ant->replaceActionBlock(
      new DSGoToBlock(*ant, ant->position, new CountingBlock(arrivals), 0.0125, 0.5));
  step();
  EXPECT_EQ(arrivals, 1);
}

TEST_F(GoToBlock, WithoutCourseChangesKeepsItsBaseDirectionUntilHoming) {
  directionChange = 0.0;
  int arrivals = 0;
  auto* walk =
      new DSGoToBlock(*ant, DSCartesianPoint(0.3, 0.4), new CountingBlock(arrivals), 0.0125, 0.5);
  ant->replaceActionBlock(walk);
  EXPECT_EQ(ant->direction, DSCartesianPoint(0.3, 0.4).angle());
  EXPECT_EQ(walk->distance2, DSCartesianPoint(0.3, 0.4).squaredLength());
  int steps = 0;
  while (walk->distance2 >= walk->width * walk->width && steps < 100) {
    step();
    ++steps;
    if (walk->distance2 >= walk->width * walk->width) {
      EXPECT_EQ(ant->direction, walk->baseDirection);
    }
  }
  while (arrivals == 0 && steps < 100) {
    step();
    ++steps;
  }
  EXPECT_EQ(arrivals, 1);
  // 0.5 away in steps of 0.12 / 9: the 37th step comes within the homing radius
  // and, being closer than sqrt(2) steps, arrives.
  EXPECT_EQ(steps, 37);
}

TEST_F(GoToBlock, HomingMakesTheWalkEndStraightAfterOvershooting) {
  directionChange = 0.0;
  int arrivals = 0;
  auto* walk =
      new DSGoToBlock(*ant, DSCartesianPoint(0.1, 0.0), new CountingBlock(arrivals), 0.0, 0.0);
  ant->replaceActionBlock(walk);
  ant->direction = pi;  // walking away from the target
  step();
  EXPECT_NEAR(std::cos(ant->direction), 1.0, 1e-12);  // re-aimed along the x axis
  EXPECT_EQ(walk->previousDistance2, walk->distance2 - 0.1);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(GoToBlock, ALeaveOfTheCorridorIsMirroredBack) {
  directionChange = 1.0;  // every step changes course
  int arrivals = 0;
  auto* walk =
      new DSGoToBlock(*ant, DSCartesianPoint(0.0, 1.0), new CountingBlock(arrivals), 1e-9, 0.5);
  ant->replaceActionBlock(walk);
  DSRandomGenerator copy(1);
  copy.state = TheRandomGenerator.state;
  const double r = copy.next();
  const double delta = 0.5 * (r / 1.0 * 2.0) - 0.5;
  const double lateral = std::sin(delta) * stepLength();
  ASSERT_GE(std::fabs(lateral), 1e-9);
  step();
  EXPECT_EQ(walk->lateralDrift, lateral + -2.0 * lateral);
  EXPECT_EQ(ant->direction, walk->baseDirection + -1.0 * delta);
}

TEST_F(GoToBlock, ACourseChangeInsideTheCorridorIsKept) {
  directionChange = 1.0;
  int arrivals = 0;
  auto* walk =
      new DSGoToBlock(*ant, DSCartesianPoint(0.0, 1.0), new CountingBlock(arrivals), 0.5, 0.5);
  ant->replaceActionBlock(walk);
  DSRandomGenerator copy(1);
  copy.state = TheRandomGenerator.state;
  const double delta = 0.5 * (copy.next() / 1.0 * 2.0) - 0.5;
  step();
  EXPECT_EQ(walk->lateralDrift, std::sin(delta) * stepLength());
  EXPECT_EQ(ant->direction, walk->baseDirection + delta);
}

using ArrivalBlocks = OneAntColony;

TEST_F(ArrivalBlocks, TakingGoodFoodAtTheSpotAnnouncesIt) {
  placeFood(colony.goodFoodPositions, {DSCartesianPoint(0.0, 0.01)});
  DSPoint* item = &asPoint(colony.goodFoodPositions->objectAt(0));
  DSAdoptGoodFoodBlock().value(ant);
  EXPECT_EQ(ant->state, carryingGoodFood);
  EXPECT_EQ(ant->food, item);
  EXPECT_TRUE(colony.goodFoodPositions->isEmpty());
  ASSERT_EQ(announcements.size(), 1u);
  EXPECT_EQ(announcements[0].aspect, "adoptGoodFood");
  EXPECT_EQ(announcements[0].argument, item);
}

TEST_F(ArrivalBlocks, AnExhaustedSpotIsForgottenSilently) {
  colony.goodFoodSpot = std::make_unique<DSCartesianPoint>(0.2, 0.2);
  DSAdoptGoodFoodBlock().value(ant);
  EXPECT_EQ(colony.goodFoodSpot, nullptr);
  EXPECT_EQ(ant->state, returningEmpty);
  EXPECT_EQ(ant->food, nullptr);
  EXPECT_TRUE(announcements.empty());
}

TEST_F(ArrivalBlocks, ReportingRecordsTheFoundItemsPositionThenRests) {
  placeFood(colony.goodFoodPositions, {DSCartesianPoint(0.25, -0.25)});
  colony.goodFoodSpot = std::make_unique<DSCartesianPoint>(9.0, 9.0);  // a later report overwrites
  ant->food = &asPoint(colony.goodFoodPositions->objectAt(0));
  const DSPoint* item = ant->food;
  DSReportFoodBlock().value(ant);
  ASSERT_NE(colony.goodFoodSpot, nullptr);
  EXPECT_TRUE(colony.goodFoodSpot->equals(*item));
  EXPECT_FALSE(ant->active);
  EXPECT_EQ(announcements.back().aspect, "releaseFood");
}

TEST_F(ArrivalBlocks, AdoptingBadFoodAnnouncesTheItemCarried) {
  DSPolarPoint item(1.0, 0.1);
  ant->food = &item;
  DSAdoptFoodBlock().value(ant);
  EXPECT_EQ(ant->state, carryingBadFood);
  ASSERT_EQ(announcements.size(), 1u);
  EXPECT_EQ(announcements[0].aspect, "adoptFood");
  EXPECT_EQ(announcements[0].argument, &item);
}

TEST(BlockDeathTest, UnimplementedEvaluationsAndForeignArgumentsAreFatal) {
  DSBlock block;
  EXPECT_EXIT((void)block.value(), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSBLOCK, line 35");
  EXPECT_EXIT((void)block.value(nullptr), testing::ExitedWithCode(3), "file DSBLOCK, line 36");
  EXPECT_EXIT((void)block.value(nullptr, nullptr), testing::ExitedWithCode(3),
              "file DSBLOCK, line 37");
  DSCartesianPoint notAnAnt(0, 0);
  EXPECT_EXIT((void)DSSearchBlock().value(&notAnAnt), testing::ExitedWithCode(3),
              "Precondition violated: o && o->isA\\(\\) == classDSAnt, file DSANT, line 381");
}

}  // namespace
