// The cost of --video at the colony window's default size (492 x 473), frames
// on simulated time at the defaults (25 frames a second, 10 simulated seconds
// a second of video):
//
//   video/FORMAT   a run that records; counters per minute of video: the
//                  processor seconds FFmpeg spent encoding (cpu_s_per_min) and
//                  the wall seconds of the whole run (wall_s_per_min), and the
//                  run's events per second while recording
//   unrecorded     the same run without pictures, for its events per second
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tools/formix-run/run/headless_run.h"
#include "tools/formix-run/video/video_writer.h"

namespace {

constexpr std::uint64_t eventsPerRun = 8000;  // about 58 s of video with the default colony

const char* const extensions[] = {".mp4", ".gif", ".webm", ".mkv"};

void video(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() /
      ("formix-video-bench" + std::string(extensions[state.range(0)]));
  RunOptions options;
  options.events = eventsPerRun;
  options.video.file = file.string();
  double cpu = 0, wall = 0, frames = 0, events = 0;
  for (auto _ : state) {
    applyParameters(options);
    const auto start = std::chrono::steady_clock::now();
    VideoWriter writer(options.video, VideoWriter::Run{options.events, {}, false, false});
    std::string error;
    if (!writer.prepare(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    RunParts parts;
    parts.pictureTakers.push_back(&writer);
    const RunSummary summary = runColony(options, parts);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!summary.error.empty()) {
      state.SkipWithError(summary.error.c_str());
      break;
    }
    cpu += writer.encodingSeconds();
    frames += static_cast<double>(writer.written());
    events += static_cast<double>(summary.dispatched);
  }
  std::filesystem::remove(file);
  const double minutes = frames / options.video.framesPerSecond() / 60;
  if (minutes <= 0) return;
  state.counters["video_min"] = minutes / static_cast<double>(state.iterations());
  state.counters["cpu_s_per_min"] = cpu / minutes;
  state.counters["wall_s_per_min"] = wall / minutes;
  state.counters["events_per_s"] = events / wall;
}

void unrecorded(benchmark::State& state) {
  RunOptions options;
  options.events = eventsPerRun;
  double events = 0, wall = 0;
  for (auto _ : state) {
    applyParameters(options);
    const auto start = std::chrono::steady_clock::now();
    events += static_cast<double>(runColony(options, RunParts{}).dispatched);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["events_per_s"] = events / wall;
}

BENCHMARK(video)
    ->ArgName("format")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(unrecorded)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
