// formix-sweep against a plain loop of formix-run calls: the same 200 runs of
// 20 000 events each, one after the other and on every core. Times are per run.
//
//   loop              formix-run once per run, each waited for, its summary discarded
//   sweep/JOBS        formix-sweep --jobs JOBS --out DIR, results.jsonl written anew
//
// The overhead of the sweep per run is sweep/1 - loop; its speed-up on N cores
// is sweep/1 / sweep/N.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/program_run.h"
#include "tools/formix-sweep/design.h"

namespace {

const std::vector<Setting> grid = {{"ants", "2,5,10,20"}};
const DesignDefaults defaults{{{"events", "20000"}}, 1, 50};

// Runs `program` with its output thrown away; its exit code.
int runQuietly(const std::string& program, const std::vector<std::string>& arguments) {
  test_support::RunConditions quiet;
  quiet.outputFile = "/dev/null";
  quiet.patience = std::chrono::hours(1);  // the runner's guard against hangs, not a limit here
  return test_support::runProgram(program, arguments, {}, "", quiet).exitCode;
}

void reportPerRun(benchmark::State& state, std::uint64_t runs) {
  state.counters["per_run"] = benchmark::Counter(
      static_cast<double>(runs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void loop(benchmark::State& state) {
  std::string error;
  Design design;
  if (!Design::fromGrid(grid, defaults, design, error)) state.SkipWithError(error.c_str());
  std::uint64_t runs = 0;
  for (auto _ : state)
    for (std::uint64_t i = 0; i < design.size(); ++i, ++runs) {
      std::vector<std::string> arguments = design.run(i).arguments();
      arguments.insert(arguments.end(), {"--summary", "json"});
      if (runQuietly(FORMIX_RUN_PATH, arguments) != 0) state.SkipWithError("formix-run failed");
    }
  reportPerRun(state, runs);
}

void sweep(benchmark::State& state) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("formix-sweep-bench-" + std::to_string(getpid())))
          .string();
  std::vector<std::string> arguments;
  for (const auto& [name, values] : grid)
    arguments.insert(arguments.end(), {"--vary", name + "=" + values});
  arguments.insert(arguments.end(), {"--events", "20000", "--seed", "1", "--replicates", "50",
                                     "--jobs", std::to_string(state.range(0)), "--out", out});
  std::uint64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    if (runQuietly(FORMIX_SWEEP_PATH, arguments) != 0) state.SkipWithError("formix-sweep failed");
    runs += 200;
  }
  std::filesystem::remove_all(out);
  reportPerRun(state, runs);
}

BENCHMARK(loop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(sweep)
    ->Arg(1)
    ->Arg(static_cast<long>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
