/*
 * Checks a single ant's life cycle: start, step, rest and next trip, then smelling, conversions
 * and fatal errors. Most tests use a colony without food and one started ant, and either dispatch
 * queued events by hand or evaluate the action block directly, which skips the queue and the
 * active flag. Events taken from the queue but not dispatched are deleted by the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "antmodel/tests/model_fixture.h"
#include "kernel/dseventqueue.h"

namespace {

using modeltest::OneAntColony;
using Ant = OneAntColony;

DSEvent* stepEvent(DSAnt* ant) { return new DSEvent(ANI, ant, nullptr, nullptr); }

TEST_F(Ant, StartsForagingWithAHeadingDrawnFromTheSharedGenerator) {
  // The fixture's own ant has already drawn a heading, so the generator is reset to make the next
  // draw its first.
  TheRandomGenerator.reset();
  DSAnt* fresh = new DSAnt("fresh", &colony);
  colony.add(fresh);
  EXPECT_FALSE(fresh->active);
  fresh->setWorld(&colony);
  EXPECT_TRUE(fresh->active);
  EXPECT_EQ(fresh->state, foraging);
  EXPECT_EQ(fresh->direction, DSRandomGenerator(1).next() * pi * 2.0);
  EXPECT_NE(dynamic_cast<DSSearchBlock*>(fresh->actionBlock.get()), nullptr);
}

TEST_F(Ant, AStepMovesAnnouncesAndSchedulesTheNextStepANinthLater) {
  // Saved beforehand, because a search step moves first and may then pick a new heading.
  const double heading = ant->direction;
  colony.eventQueue->schedule(stepEvent(ant), 0.0);
  colony.eventQueue->dispatch(colony.eventQueue->nextEvent());
  const double s = stepLength();
  EXPECT_EQ(ant->position.x(), 0.0 + s * std::cos(heading));
  EXPECT_EQ(ant->position.y(), 0.0 + s * std::sin(heading));
  ASSERT_EQ(announcements.size(), 1u);
  EXPECT_EQ(announcements[0].aspect, "");
  DSEvent* next = colony.eventQueue->nextEvent();
  EXPECT_EQ(next->time, 1.0 / 9);
  EXPECT_EQ(next->kind, ANI);
  EXPECT_EQ(next->receiver, ant);
  EXPECT_EQ(next->sender, ant);
  delete next;
}

TEST_F(Ant, AStepReachingAnInactiveAntIsDropped) {
  // receive returns before performAction and scheduleStep, so the ant neither moves nor announces
  // anything, and the queue runs empty.
  ant->active = false;
  const double x = ant->position.x();
  colony.eventQueue->schedule(stepEvent(ant), 0.0);
  colony.eventQueue->dispatch(colony.eventQueue->nextEvent());
  EXPECT_TRUE(colony.eventQueue->pendingEvents->isEmpty());
  EXPECT_EQ(ant->position.x(), x);
  EXPECT_TRUE(announcements.empty());
}

TEST_F(Ant, ReleasingFoodRestsAtTheHoleAndPlansTheNextTrip) {
  // A local object will do, as the ant does not own its food: releaseFood only clears the pointer.
  DSPolarPoint carried(1.0, 0.1);
  ant->food = &carried;
  ant->state = carryingBadFood;
  ant->position.setXY(0.001, -0.002);
  // With a spot known, chooseNextAction must build a walk instead of a search.
  colony.goodFoodSpot = std::make_unique<DSCartesianPoint>(0.25, -0.25);
  ant->releaseFood();
  EXPECT_EQ(ant->position.x(), 0.0);
  EXPECT_EQ(ant->position.y(), 0.0);
  EXPECT_EQ(ant->state, foraging);
  EXPECT_FALSE(ant->active);
  EXPECT_EQ(ant->food, nullptr);
  EXPECT_NE(dynamic_cast<DSGoToBlock*>(ant->actionBlock.get()), nullptr);  // to the known spot
  ASSERT_EQ(announcements.size(), 1u);
  EXPECT_EQ(announcements[0].aspect, "releaseFood");

  // The activation is delivered before the step of the same instant.
  DSEvent* first = colony.eventQueue->nextEvent();
  DSEvent* second = colony.eventQueue->nextEvent();
  EXPECT_EQ(first->kind, AMC);
  EXPECT_EQ(second->kind, ANI);
  EXPECT_EQ(first->time, restTime);
  EXPECT_EQ(second->time, restTime);
  colony.eventQueue->dispatch(first);
  EXPECT_TRUE(ant->active);
  delete second;
}

TEST_F(Ant, MovesAgainExactlyThreeSecondsAfterReturning) {
  // A colony run until this ant first rests, then until it next moves.
  DSEventQueue& queue = *colony.eventQueue;
  // No draw is below zero, so the ant searches along one straight line until its range is used up.
  searchIntensity = 0.0;
  queue.schedule(stepEvent(ant), 0.0);
  double returnedAt = -1.0;
  while (returnedAt < 0.0) {
    queue.dispatch(queue.nextEvent());
    // An ant becomes inactive only in releaseFood, so the event just dispatched is the one that
    // brought it home.
    if (!ant->active) returnedAt = queue.currentTime;
  }
  double movedAt = -1.0;
  while (movedAt < 0.0) {
    const double x = ant->position.x(), y = ant->position.y();
    // The first event here is the leftover step 1/9 s after the return, which the resting ant
    // drops; the activation and the step at the end of the rest follow.
    queue.dispatch(queue.nextEvent());
    if (ant->position.x() != x || ant->position.y() != y) movedAt = queue.currentTime;
  }
  EXPECT_EQ(movedAt, returnedAt + restTime);
  // The step chain that was running when the ant returned has ended: one
  // chain of steps is pending, not two.
  EXPECT_EQ(queue.pendingEvents->size(), 1u);
}

TEST_F(Ant, ASpotForgottenDuringTheRestIsStillWalkedTo) {
  colony.goodFoodSpot = std::make_unique<DSCartesianPoint>(0.05, 0.0);
  ant->releaseFood();
  colony.goodFoodSpot.reset();
  // Kept for comparison only once the loop starts: the walk is destroyed after the step that
  // replaces it.
  auto* walk = dynamic_cast<DSGoToBlock*>(ant->actionBlock.get());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->targetPoint.x(), 0.05);
  ant->active = true;
  while (ant->state == foraging && ant->actionBlock.get() == walk) step();
  // The walk ends where no good food can be smelled, so its arrival block sends the ant home
  // empty.
  EXPECT_EQ(ant->state, returningEmpty);
}

TEST_F(Ant, EventsOtherThanStepsAndActionsAreReportedAsNotUnderstood) {
  const double x = ant->position.x();
  // The event can live on the stack because receive is called directly, without the queue.
  DSEvent event(IN, ant, nullptr, nullptr);
  testing::internal::CaptureStderr();
  ant->receive(&event);
  const std::string report = testing::internal::GetCapturedStderr();
  // rfind with position 0 matches only at the start, so this tests for a prefix.
  EXPECT_EQ(report.rfind("DSAnt[1] does not understand: ", 0), 0u) << report;
  EXPECT_EQ(ant->position.x(), x);
  EXPECT_TRUE(announcements.empty());
}

TEST(AntSmell, WithBothRadiiZeroAWholeRunFindsNoFood) {
  test_support::ParameterGuard guard;
  // An item must be strictly nearer than the radius, so at zero even one right under the ant is
  // not smelled.
  badFoodSmell = 0.0;
  goodFoodSmell = 0.0;
  DSAntColony colony;
  colony.populate();
  DSEventQueue& queue = *colony.eventQueue;
  queue.running = true;
  // Ants keep scheduling steps, so the queue does not run dry by itself and the count bounds the
  // run.
  for (int i = 0; i < 20000 && !queue.pendingEvents->isEmpty(); ++i) {
    DSEvent* event = queue.nextEvent();
    // Fetched before dispatch, so that the event is not touched afterwards.
    DSAnt& walker = asAnt(event->receiver);
    queue.dispatch(event);
    ASSERT_NE(walker.state, carryingBadFood) << "event " << i;
    ASSERT_NE(walker.state, carryingGoodFood) << "event " << i;
    ASSERT_NE(walker.state, reportingGoodFood) << "event " << i;
  }
  // Both lists still hold their default counts, 20 and 10, so nothing was detached.
  EXPECT_EQ(colony.badFoodPositions->itemsInContainer(), 20u);
  EXPECT_EQ(colony.goodFoodPositions->itemsInContainer(), 10u);
}

TEST_F(Ant, IdentityAndConversions) {
  EXPECT_EQ(ant->isA(), 266);
  EXPECT_STREQ(ant->className(), "DSAnt");
  EXPECT_FALSE(ant->equals(*ant));
  EXPECT_EQ(&asAnt(ant), ant);
  // An ant answers 266 as its class, which the conversion to a plain simulated object refuses.
  EXPECT_EXIT(asSimulatedObject(ant), testing::ExitedWithCode(3), "file DSSIMOBJ, line 39");
}

TEST_F(Ant, FailuresAreFatalWithTheirLines) {
  // Each EXPECT_EXIT statement runs in a child process, so the block reset and the bad state below
  // do not reach the later checks.
  EXPECT_EXIT(ant->receive(nullptr), testing::ExitedWithCode(3),
              "Precondition violated: event, file DSANT, line 398");
  EXPECT_EXIT(
      {
        ant->actionBlock.reset();
        ant->performAction();
      },
      testing::ExitedWithCode(3), "Precondition violated: actionBlock, file DSANT, line 505");
  EXPECT_EXIT(
      {
        ant->state = 5;
        ant->chooseNextAction();
      },
      testing::ExitedWithCode(3), "Assertion failed: 0, file DSANT, line 539");
}

}  // namespace
