// The headless driver against the model alone, run for run: the same colony
// and the same number of events, so the ratio of their times per event is the
// driver's own cost. Times are per dispatched event.
//
//   model/ANTS/DELAY_MS          the colony without views or windows
//   driver/ANTS/DELAY_MS/MODE    formix-run's run: MODE 0 no pictures, 1 the trace
//                                (to /dev/null), K > 1 a frame every K - 1 ticks
//   frames/WORKERS/ANTS/DELAY_MS/FROM  a frame after every tick from event FROM on,
//                                encoded and written on WORKERS threads
//   setUp/FOOD/DRAWING           Start with FOOD good and FOOD bad items, with the
//                                colony window drawing (as the desktop) or not
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "tools/formix-run/frames/frame_writer.h"
#include "tools/formix-run/run/headless_run.h"
#include "tools/formix-run/run/headless_windows.h"
#include "views/animationwindow.h"

namespace {

constexpr std::uint64_t eventsPerRun = 300000;

RunOptions colonyOptions(benchmark::State& state) {
  RunOptions options;
  options.events = eventsPerRun;
  options.parameter("ants") = static_cast<double>(state.range(0));
  options.parameter("delay") = static_cast<double>(state.range(1)) / 1000.0;
  return options;
}

void reportPerEvent(benchmark::State& state, std::uint64_t events) {
  state.counters["per_event"] = benchmark::Counter(
      static_cast<double>(events), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void model(benchmark::State& state) {
  const RunOptions options = colonyOptions(state);
  std::uint64_t events = 0;
  for (auto _ : state) {
    applyParameters(options);
    auto colony = std::make_unique<DSAntColony>();
    colony->populate();
    DSEventQueue& queue = *colony->eventQueue;
    queue.running = true;
    for (std::uint64_t i = 0; i < options.events && !queue.pendingEvents->isEmpty(); ++i, ++events)
      queue.dispatch(queue.nextEvent());
  }
  reportPerEvent(state, events);
}

void driver(benchmark::State& state) {
  RunOptions options = colonyOptions(state);
  const long mode = state.range(2);
  const std::filesystem::path frames =
      std::filesystem::temp_directory_path() / "formix-driver-bench-frames";
  if (mode > 1) {
    options.framesDirectory = frames.string();
    options.every = static_cast<std::uint64_t>(mode - 1);
    options.events = 2000;  // a frame costs far more than an event
  }
  std::FILE* trace = mode == 1 ? std::fopen("/dev/null", "w") : nullptr;
  std::uint64_t events = 0;
  for (auto _ : state) {
    applyParameters(options);
    const RunSummary summary = runColony(options, trace);
    if (!summary.error.empty()) state.SkipWithError(summary.error.c_str());
    events += summary.dispatched;
  }
  if (trace) std::fclose(trace);
  std::filesystem::remove_all(frames);
  reportPerEvent(state, events);
}

// The frames of the events after `warmUp`, one after every tick, handed to a
// FrameWriter; the time from the first frame to the last written.
class LateFrames : public PictureTaker {
 public:
  LateFrames(FrameWriter& writer, std::uint64_t warmUp) : writer_(writer), warmUp_(warmUp) {}
  bool pictureDue(const DispatchedEvent& event, double nextTime) override {
    return event.number > warmUp_ && writer_.pictureDue(event, nextTime);
  }
  bool takePicture(const gdi::Image& picture, std::string& error) override {
    if (writer_.written() == 0 && !started_) {
      started_ = true;
      begin_ = std::chrono::steady_clock::now();
    }
    return writer_.takePicture(picture, error);
  }
  bool runEnded(std::string& error) override {
    const bool ended = writer_.runEnded(error);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin_).count();
    return ended;
  }
  double seconds = 0.0;

 private:
  FrameWriter& writer_;
  std::uint64_t warmUp_;
  bool started_ = false;
  std::chrono::steady_clock::time_point begin_;
};

// args: workers, ants, delay in ms, events before the frames.
void frames(benchmark::State& state) {
  const auto workers = static_cast<unsigned>(state.range(0));
  const auto warmUp = static_cast<std::uint64_t>(state.range(3));
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / "formix-driver-bench-cores";
  RunOptions options;
  options.parameter("ants") = static_cast<double>(state.range(1));
  options.parameter("delay") = static_cast<double>(state.range(2)) / 1000.0;
  constexpr std::uint64_t frameCount = 600;
  options.events = warmUp + frameCount;
  double seconds = 0.0;
  for (auto _ : state) {
    applyParameters(options);
    FrameWriter writer(directory.string(), 1, nullptr, workers);
    std::string error;
    if (!writer.prepare(error)) state.SkipWithError(error.c_str());
    LateFrames late(writer, warmUp);
    RunParts parts;
    parts.pictureTakers.push_back(&late);
    const RunSummary summary = runColony(options, parts);
    if (!summary.error.empty()) state.SkipWithError(summary.error.c_str());
    seconds += late.seconds;
    state.SetIterationTime(late.seconds);
  }
  std::filesystem::remove_all(directory);
  state.counters["per_frame"] = benchmark::Counter(
      seconds / (static_cast<double>(frameCount) * static_cast<double>(state.iterations())));
}
// The default colony from its start, and 1000 ants started together once they
// have spread out a little (20 steps each), one frame after every tick.
BENCHMARK(frames)
    ->ArgsProduct({{1, static_cast<long>(WorkerPool::spareCores())}, {2}, {1000}, {0}})
    ->ArgsProduct({{1, static_cast<long>(WorkerPool::spareCores())}, {1000}, {0}, {20000}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly()
    ->UseManualTime();

void setUp(benchmark::State& state) {
  RunOptions options;
  options.parameter("good") = options.parameter("bad") = static_cast<double>(state.range(0));
  applyParameters(options);
  HeadlessWindows windows(std::nullopt, std::nullopt);
  windows.colonyWindow().setDrawing(state.range(1) != 0);
  for (auto _ : state) {
    windows.run.start();
    state.PauseTiming();
    windows.run.stop();
    state.ResumeTiming();
  }
}
BENCHMARK(setUp)->Args({32767, 0})->Args({32767, 1})->Unit(benchmark::kMillisecond);

void colonies(benchmark::internal::Benchmark* b, bool modes) {
  for (const long ants : {2, 100, 1000, 10000})
    for (const long delay : {1000L, 0L}) {
      if (delay == 0 && ants != 1000) continue;
      if (!modes) {
        b->Args({ants, delay});
        continue;
      }
      for (const long mode : {0L, 1L}) b->Args({ants, delay, mode});
    }
  if (modes)
    for (const long every : {1L, 10L, 100L}) b->Args({2, 1000, every + 1});
  b->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(3)
      ->ReportAggregatesOnly()
      ->UseRealTime();
}

BENCHMARK(model)->Apply([](benchmark::internal::Benchmark* b) { colonies(b, false); });
BENCHMARK(driver)->Apply([](benchmark::internal::Benchmark* b) { colonies(b, true); });

}  // namespace

BENCHMARK_MAIN();
