// Ticks per second of the run controller with the real views on headless
// windows, as formix-run drives them, with and without writing frames.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "platform/gdi/png/png_encoder.h"
#include "tools/formix-run/run/headless_windows.h"
#include "views/animationwindow.h"
#include "views/sim.h"

namespace {

struct ViewedRun {
  HeadlessWindows windows{std::nullopt, std::nullopt};

  ViewedRun(int ants, double delay, long warmUpTicks) {
    numberOfAnts = static_cast<std::int16_t>(ants);
    antStartDelay = delay;
    windows.run.start();
    windows.paintPending();
    for (long i = 0; i < warmUpTicks; ++i) windows.run.tick();
  }
  ~ViewedRun() { windows.run.stop(); }
};

// args: ants, frames (0/1). The default colony starts its ants 1 s apart; the
// large one starts them together and warms up with 20 steps per ant.
void viewedTicks(benchmark::State& state) {
  const int ants = static_cast<int>(state.range(0));
  const bool frames = state.range(1) != 0;
  ViewedRun run(ants, ants == 2 ? 1.0 : 0.0, ants == 2 ? 0 : 20L * ants);
  const std::string path =
      (std::filesystem::temp_directory_path() / "formix-bench-frame.png").string();
  std::string png;
  for (auto _ : state) {
    run.windows.run.tick();
    if (!frames) continue;
    if (!gdi::EncodePng(run.windows.colonyPicture(), png) ||
        !std::ofstream(path, std::ios::binary).write(png.data(), static_cast<long>(png.size())))
      state.SkipWithError("cannot write the frame");
  }
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove(path);
}
// A fixed number of ticks from the same start: a tick's cost changes as the
// colony spreads, so runs of different lengths would time different colonies.
BENCHMARK(viewedTicks)->Args({2, 0})->Args({1000, 0})->Iterations(2000);
BENCHMARK(viewedTicks)->Args({2, 1})->Args({1000, 1})->Iterations(300);

// One paint pass of the hole's box while every ant still waits at the hole in
// the same pose, before the first event; args: ants.
void paintAtTheHole(benchmark::State& state) {
  ViewedRun run(static_cast<int>(state.range(0)), 0.0, 0);
  TDSAnimationWindow& colony = run.windows.colonyWindow();
  const RECT hole{200, 220, 400, 380};
  for (auto _ : state) colony.invalidateArea(hole);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(paintAtTheHole)->Arg(2)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
