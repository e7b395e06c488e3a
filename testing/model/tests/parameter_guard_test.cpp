// The guard of the model's program-wide state, changed as tests and runs change it.
#include "testing/model/parameter_guard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "antmodel/model_parameters.h"
#include "kernel/dseventqueue.h"
#include "kernel/dsrg.h"

namespace {

std::vector<double> parameters() {
  std::vector<double> values;
  for (const ModelParameter& p : modelParameters) values.push_back(p.current());
  return values;
}

// The draw the shared generator gives next, without drawing it.
double nextDraw() {
  DSRandomGenerator copy(TheRandomGenerator.method);
  copy.state = TheRandomGenerator.state;
  return copy.next();
}

TEST(ParameterGuard, GivesBackEveryParameterAndTheSharedGenerator) {
  const auto before = parameters();
  const std::int16_t method = TheRandomGenerator.method;
  const double state = TheRandomGenerator.state;
  const double next = nextDraw();
  {
    const test_support::ParameterGuard guard;
    // Each parameter off its value, within its bounds, whole for a count.
    for (const ModelParameter& p : modelParameters) p.set(p.current() == 3 ? 4 : 3);
    for (std::size_t i = 0; i < before.size(); ++i) ASSERT_NE(parameters()[i], before[i]);
    // A colony's run: a seeded start, then the draws of its events.
    methodOneStart = methodOneStartFor(7);
    DSAntColony colony;
    colony.populate();
    colony.eventQueue->running = true;
    for (int i = 0; i < 100 && !colony.eventQueue->pendingEvents->isEmpty(); ++i)
      colony.eventQueue->dispatch(colony.eventQueue->nextEvent());
    ASSERT_NE(TheRandomGenerator.state, state);
    TheRandomGenerator.method = 0;
  }
  EXPECT_EQ(parameters(), before);
  EXPECT_EQ(TheRandomGenerator.method, method);
  EXPECT_EQ(TheRandomGenerator.state, state);
  EXPECT_EQ(TheRandomGenerator.next(), next);
  EXPECT_EQ(methodOneStart, 0.5);  // the start of every run without a seed
}

}  // namespace
