#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "views/antani.h"
#include "views/sim.h"
#include "views/tests/run_fixture.h"

namespace {

using viewtest::RunTest;

TEST_F(RunTest, StartBuildsARunAndArmsTheTimerWithThePeriod) {
  run.start();
  EXPECT_EQ(run.runState, running);
  EXPECT_EQ(platform.arms, (std::vector<std::int16_t>{40}));
  ASSERT_NE(TheAntColony, nullptr);
  EXPECT_TRUE(TheAntColony->eventQueue->running);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 20u + 10u + 1u + 2u);
  EXPECT_EQ(control->timeLine(), "Zeit:");
  run.tick();
  EXPECT_EQ(control->timeLine(), " Zeit   0: 0: 0.  0");
  ticks(20);
  char time[formattedTimeSize];
  formatTime(TheAntColony->eventQueue->currentTime, time);
  EXPECT_GT(TheAntColony->eventQueue->currentTime, 1.0);
  EXPECT_EQ(control->timeLine(), std::string(" Zeit  ") + time);
}

TEST_F(RunTest, ANewRunIsPaintedInOnePassWhenItsSetUpIsDone) {
  numberOfAnts = 50;
  antStartDelay = 0.0;
  run.start();
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(pixel(300, 300), viewtest::black);  // the hole, with the ants on it
  EXPECT_EQ(pixel(300 - 48, 300), RGB(0xC4, 0xC4, 0xC4));
}

TEST_F(RunTest, OperationsFromStatesNotListedDoNothing) {
  run.pause();
  run.stop();
  EXPECT_EQ(run.runState, stopped);
  EXPECT_TRUE(platform.arms.empty());
  EXPECT_EQ(platform.disarms, 0);
  run.start();
  DSAntColony* colony = TheAntColony;
  run.start();
  EXPECT_EQ(TheAntColony, colony);
  run.pause();
  run.start();
  EXPECT_EQ(TheAntColony, colony);
  EXPECT_EQ(platform.arms.size(), 1u);
}

TEST_F(RunTest, PauseTwiceSuspendsAndResumesWithTheWorldKept) {
  run.start();
  ticks(5);
  const double time = TheAntColony->eventQueue->currentTime;
  DSAntColony* colony = TheAntColony;
  run.pause();
  EXPECT_EQ(run.runState, paused);
  EXPECT_FALSE(platform.armed);
  run.pause();
  EXPECT_EQ(run.runState, running);
  EXPECT_TRUE(platform.armed);
  EXPECT_EQ(TheAntColony, colony);
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, time);
}

TEST_F(RunTest, StopTearsDownShowsTimeZeroAndRepaintsWhite) {
  run.start();
  ticks(30);
  run.stop();
  EXPECT_EQ(run.runState, stopped);
  EXPECT_FALSE(platform.armed);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(BadFoodAnimations, nullptr);
  EXPECT_EQ(GoodFoodAnimations, nullptr);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 0u);
  EXPECT_EQ(control->timeLine(), " Zeit   0: 0: 0.  0");
  EXPECT_EQ(platform.repaints, 1);
  user::RunPending();
  EXPECT_TRUE(allWhite());
}

TEST_F(RunTest, StartAfterStopBeginsAgainAtZeroWithTheParametersInForce) {
  run.start();
  ticks(10);
  run.stop();
  numberOfAnts = 0;
  numberOfGoodFood = 3;
  run.start();
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, 0.0);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 20u + 3u + 1u);
  EXPECT_EQ(GoodFoodAnimations->itemsInContainer(), 3u);
}

TEST_F(RunTest, ATickWithNothingPendingChangesNothing) {
  numberOfAnts = 0;
  run.start();
  const gdi::Image before = user::ClientSurface(window->HWindow);
  ticks(3);
  EXPECT_EQ(user::ClientSurface(window->HWindow), before);
  EXPECT_EQ(control->timeLine(), "Zeit:");
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, 0.0);
}

TEST_F(RunTest, EachTickIsOneEventAndOnePaintPass) {
  run.start();
  window->paints = 0;
  const std::size_t before = TheAntColony->eventQueue->pendingEvents->size();
  run.tick();
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(TheAntColony->eventQueue->pendingEvents->size(), before);  // one taken, one scheduled
}

// What the ticks' paint passes leave on the screen is the picture a full
// repaint of the same state gives: no figure paints outside its damage box, so
// nothing is left behind (a pixel left behind stays until the next check).
// Ticks held in one batch, as a run with a picture every so many events holds
// them, paint the box around all their damage once, with the same picture.
TEST_F(RunTest, EveryTickLeavesThePictureOfAFullRepaint) {
  struct Colony {
    std::int16_t ants;
    int events;
    int ticksPerBatch;
  };
  for (const Colony colony : {Colony{2, 3000, 1}, Colony{30, 3000, 1}, Colony{60, 3000, 25}}) {
    numberOfAnts = colony.ants;
    run.start();
    user::RunPending();
    int differing = 0;
    for (int event = 1; event <= colony.events; ++event) {
      if (event % colony.ticksPerBatch == 1 % colony.ticksPerBatch) window->beginUpdate();
      run.tick();
      if (event % colony.ticksPerBatch == 0) window->endUpdate();
      if (event % 25 != 0) continue;
      const gdi::Image painted = user::ClientSurface(window->HWindow);
      InvalidateRect(window->HWindow, nullptr, TRUE);
      user::RunPending();
      if (user::ClientSurface(window->HWindow) != painted) ++differing;
    }
    EXPECT_EQ(differing, 0) << colony.ants << " ants";
    run.stop();
  }
}

// With drawing off nothing is painted, yet the animations follow the model (if
// lazily): once drawing is on again, they stand as they do after a run drawn
// throughout, carried food included, and the window shows the same picture.
TEST_F(RunTest, WithDrawingOffTheViewsFollowTheModelUnpainted) {
  struct Pose {
    std::int16_t x, y, direction, phase;
    const TDSFoodAnimation* carried;
    bool operator==(const Pose&) const = default;
  };
  const auto poses = [this] {
    std::vector<Pose> seen;
    for (classlib::Object& item : window->getAnimations())
      if (item.isA() == classTDSAntAnimation) {
        const auto& ant = static_cast<const TDSAntAnimation&>(item);
        seen.push_back(
            {ant.getX(), ant.getY(), ant.getDirection(), ant.getPhase(), ant.carriedFood});
      } else {
        const auto& other = static_cast<const TDSAnimation&>(item);
        seen.push_back({other.getX(), other.getY(), 0, 0, nullptr});
      }
    return seen;
  };
  const auto indexOfCarried = [this](const std::vector<Pose>& seen) {
    // Carried food as the drawing index of its animation, comparable across runs.
    std::vector<int> indices;
    for (const Pose& pose : seen) {
      int index = -1;
      const int count = static_cast<int>(window->getAnimations().itemsInContainer());
      for (int i = 0; pose.carried && i < count; ++i)
        if (window->getAnimations().objectAt(i) == pose.carried) index = i;
      indices.push_back(index);
    }
    return indices;
  };
  // Poses without the carried food's address, and the picture, at each of
  // several ticks; some ants carry food at some of them.
  struct Seen {
    std::vector<Pose> poses;
    std::vector<int> carried;
    gdi::Image picture;
  };
  const auto seen = [&] {
    Seen now{poses(), {}, user::ClientSurface(window->HWindow)};
    now.carried = indexOfCarried(now.poses);
    for (Pose& pose : now.poses) pose.carried = nullptr;
    return now;
  };
  numberOfAnts = 20;
  antStartDelay = 0.1;
  constexpr std::size_t stretches = 4;
  run.start();
  std::vector<Seen> drawn;
  for (std::size_t i = 0; i < stretches; ++i) {
    ticks(1000);
    drawn.push_back(seen());
  }
  ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const Seen& at) {
    return std::any_of(at.carried.begin(), at.carried.end(), [](int i) { return i >= 0; });
  }));
  run.stop();

  window->setDrawing(false);
  run.start();
  for (std::size_t i = 0; i < stretches; ++i) {
    window->paints = 0;
    ticks(1000);
    EXPECT_EQ(window->paints, 0);
    window->setDrawing(true);
    const Seen undrawn = seen();
    EXPECT_EQ(undrawn.carried, drawn[i].carried) << "after " << (i + 1) * 1000 << " ticks";
    EXPECT_EQ(undrawn.poses, drawn[i].poses) << "after " << (i + 1) * 1000 << " ticks";
    EXPECT_TRUE(undrawn.picture == drawn[i].picture) << "after " << (i + 1) * 1000 << " ticks";
    window->setDrawing(false);
  }
}

// Figures that put off their steps take the colours of the states as well:
// with the states' colours switched on while drawing is off (their steps then
// counted apart) and off again, a run drawn at the end shows what the same
// run drawn throughout shows.
TEST_F(RunTest, WithDrawingOffTheFiguresTakeTheColoursSwitchedOnMeanwhile) {
  numberOfAnts = 30;
  antStartDelay = 0.05;
  const auto pictureAfter = [this](bool drawing) {
    window->setColoursByState(false);
    window->setDrawing(drawing);
    run.start();
    std::vector<gdi::Image> pictures;
    for (const bool colours : {true, false, true}) {
      ticks(700);
      window->setColoursByState(colours);
      ticks(700);
      window->setDrawing(true);
      pictures.push_back(user::ClientSurface(window->HWindow));
      window->setDrawing(drawing);
    }
    run.stop();
    return pictures;
  };
  const std::vector<gdi::Image> drawn = pictureAfter(true);
  const std::vector<gdi::Image> undrawn = pictureAfter(false);
  ASSERT_EQ(undrawn.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i)
    EXPECT_TRUE(undrawn[i] == drawn[i]) << "picture " << i;
}

TEST_F(RunTest, APeriodSetWhileStoppedIsUsedByTheNextStart) {
  run.setClockPeriod(100);
  EXPECT_TRUE(platform.arms.empty());
  run.start();
  EXPECT_EQ(platform.arms, (std::vector<std::int16_t>{100}));
  run.setClockPeriod(-40);
  EXPECT_EQ(platform.arms, (std::vector<std::int16_t>{100, -40}));
  EXPECT_EQ(platform.disarms, 1);
  EXPECT_EQ(run.runState, running);
}

TEST_F(RunTest, APeriodSetWhilePausedWaitsForTheResume) {
  run.start();
  run.pause();
  run.setClockPeriod(25);
  EXPECT_FALSE(platform.armed);
  EXPECT_EQ(run.runState, paused);
  run.pause();
  EXPECT_EQ(platform.arms.back(), 25);
  EXPECT_EQ(run.runState, running);
}

TEST_F(RunTest, ATimerThatCannotBeArmedFollowsTheStateTable) {
  platform.timerAvailable = false;
  run.start();  // start: report, tear down, stay stopped
  EXPECT_EQ(run.runState, stopped);
  EXPECT_EQ(platform.reports, 1);
  EXPECT_EQ(TheAntColony, nullptr);
  EXPECT_EQ(window->getAnimations().itemsInContainer(), 0u);

  platform.timerAvailable = true;
  run.start();
  run.pause();
  platform.timerAvailable = false;
  run.pause();  // resume: report, stay paused with the world
  EXPECT_EQ(run.runState, paused);
  EXPECT_EQ(platform.reports, 2);
  EXPECT_NE(TheAntColony, nullptr);

  platform.timerAvailable = true;
  run.pause();
  platform.timerAvailable = false;
  run.setClockPeriod(10);  // period change while running: report, tear down, stopped
  EXPECT_EQ(run.runState, stopped);
  EXPECT_EQ(platform.reports, 3);
  EXPECT_EQ(TheAntColony, nullptr);
  user::RunPending();
  EXPECT_TRUE(allWhite());
}

}  // namespace
