// Events per second of the desktop program at a timer period of 0 ms: the
// whole program (frame, four children, the run timer on Qt's event loop, the
// screen updates) on the Qt widget presentation, by default on the offscreen
// platform.
//
// Each timed iteration runs Qt's event loop until 1000 more ticks have
// dispatched an event. The default colony (2 ants, started 1 s apart) is timed
// from its start; the large one starts all its ants together and warms up with
// 20 steps per ant, as the other benchmarks of the views do.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <chrono>
#include <cstdlib>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "platform/user/qt/desktop.h"
#include "shell/dsformix.h"

namespace {

constexpr long ticksPerIteration = 1000;

// Counts the ticks and ends the event loop once the target is reached.
class CountingFormix : public DSFormix {
 public:
  CountingFormix() : DSFormix(nullptr, nullptr, "", SW_SHOWNORMAL) {}

  void tick() override {
    const auto begin = std::chrono::steady_clock::now();
    DSFormix::tick();
    inTick += std::chrono::steady_clock::now() - begin;
    if (++ticks >= target) loop.quit();
  }
  void runTicks(long count) {
    target = ticks + count;
    loop.exec();
  }

  long ticks = 0;
  // Time spent in the run's tick: the event, the views and the window updates.
  std::chrono::steady_clock::duration inTick{};

 private:
  long target = 0;
  QEventLoop loop;
};

// args: ants.
void desktopTicksAtZeroMs(benchmark::State& state) {
  const int ants = static_cast<int>(state.range(0));
  numberOfAnts = static_cast<std::int16_t>(ants);
  antStartDelay = ants == 2 ? 1.0 : 0.0;
  {
    CountingFormix formix;
    formix.InitInstance();
    QApplication::processEvents();
    formix.setClockPeriod(0);
    formix.start();
    if (ants != 2) formix.runTicks(20L * ants);
    const long before = formix.ticks;
    formix.inTick = {};
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) formix.runTicks(ticksPerIteration);
    const auto all = std::chrono::steady_clock::now() - begin;
    state.SetItemsProcessed(formix.ticks - before);
    // The share of the time that the run's ticks take; the rest is Qt's event
    // loop, its timers and the screen updates.
    state.counters["tickShare"] =
        std::chrono::duration<double>(formix.inTick) / std::chrono::duration<double>(all);
    formix.stop();
  }
  QApplication::processEvents();
}
BENCHMARK(desktopTicksAtZeroMs)->Arg(2)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // A display of its own would measure the X server too.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  user::qt::Desktop desktop(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
