#include <gtest/gtest.h>

#include <sstream>

#include "kernel/dssimwld.h"
#include "kernel/tests/test_support.h"

namespace {

using kerneltest::recordAspect;

TEST(SimulationWorld, StartsEmptyWithItsOwnStoppedQueue) {
  DSSimulationWorld world;
  EXPECT_TRUE(world.simulatedObjects->isEmpty());
  EXPECT_TRUE(world.eventQueue->pendingEvents->isEmpty());
  EXPECT_EQ(world.eventQueue->world, &world);
  EXPECT_EQ(world.eventQueue->currentTime, 0.0);
  EXPECT_FALSE(world.eventQueue->running);
  std::ostringstream out;
  out << world;
  EXPECT_EQ(out.str(), "SimulationWorld");
}

TEST(SimulationWorld, RegistersOnlyTheFirstOfTwoEqualNames) {
  DSSimulationWorld world;
  auto* first = new DSSimulatedObject("twin", nullptr);
  DSSimulatedObject second("twin", nullptr);  // not registered, so not the world's
  world.add(first).add(&second);
  EXPECT_EQ(world.simulatedObjects->itemsInContainer(), 1u);
  EXPECT_EQ(&world.simulatedObjects->lookup(classlib::String("twin"))->value(), first);
  EXPECT_EQ(&world.simulatedObjects->lookup(*first->name)->key(), first->name);
  EXPECT_EQ(first->world, &world);
  EXPECT_EQ(second.world, &world);
}

TEST(SimulationWorld, PopulateHandsEveryObjectTheWorldOnce) {
  DSSimulationWorld world;
  std::vector<std::string> seenA, seenB;
  auto* a = new DSSimulatedObject("a", nullptr);
  auto* b = new DSSimulatedObject("b", nullptr);
  a->observer = b->observer = recordAspect;
  a->observerContext = &seenA;
  b->observerContext = &seenB;
  world.add(a).add(b);
  world.populate();
  EXPECT_EQ(seenA, std::vector<std::string>{"-"});
  EXPECT_EQ(seenB, std::vector<std::string>{"-"});
}

TEST(SimulationWorld, ChangedPassesTheAspectAndReturnsTheWorld) {
  DSSimulationWorld world;
  std::vector<std::string> seen;
  world.observer = recordAspect;
  world.observerContext = &seen;
  EXPECT_EQ(&world.changed("antHole").changed(nullptr), &world);
  EXPECT_EQ(seen, (std::vector<std::string>{"antHole", "-"}));
}

TEST(SimulationWorldDeathTest, ChecksItsArguments) {
  DSSimulationWorld world;
  EXPECT_EXIT(world.add(nullptr), testing::ExitedWithCode(3),
              "Precondition violated: o, file DSSIMWLD, line 53");
  DSSimulatedObject object("o", nullptr);
  EXPECT_EXIT(asSimulationWorld(&object), testing::ExitedWithCode(3),
              "o->isA\\(\\) == classDSSimulationWorld, file DSSIMWLD, line 31");
}

}  // namespace
