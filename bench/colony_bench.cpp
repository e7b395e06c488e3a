// Dispatched events per second for colonies of several sizes.
//
// Every ant starts at time 0 (no start delay) so that a large colony is fully
// at work from the first event; a warm-up of 20 steps per ant runs before the
// timing, and each timed iteration dispatches one event, as a timer tick does.
#include <benchmark/benchmark.h>

#include <memory>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"

namespace {

struct ColonyRun {
  std::unique_ptr<DSAntColony> colony = std::make_unique<DSAntColony>();

  ColonyRun(int ants, double delay) {
    numberOfAnts = static_cast<std::int16_t>(ants);
    antStartDelay = delay;
    colony->populate();
    colony->eventQueue->running = true;
  }
  bool dispatchOne() {
    DSEventQueue& queue = *colony->eventQueue;
    if (queue.pendingEvents->isEmpty()) return false;
    queue.dispatch(queue.nextEvent());
    return true;
  }
};

void colonyEvents(benchmark::State& state) {
  const int ants = static_cast<int>(state.range(0));
  ColonyRun run(ants, 0.0);
  for (long i = 0; i < 20L * ants; ++i) run.dispatchOne();
  for (auto _ : state) benchmark::DoNotOptimize(run.dispatchOne());
  state.SetItemsProcessed(state.iterations());
  state.counters["pending"] = static_cast<double>(run.colony->eventQueue->pendingEvents->size());
}
BENCHMARK(colonyEvents)->Arg(2)->Arg(100)->Arg(1000)->Arg(10000);

// The default colony exactly as the program starts it: 2 ants, 1 s apart.
void defaultColonyEvents(benchmark::State& state) {
  ColonyRun run(2, 1.0);
  for (auto _ : state) benchmark::DoNotOptimize(run.dispatchOne());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(defaultColonyEvents);

}  // namespace

BENCHMARK_MAIN();
