// formix-sweep against a plain loop of formix-run calls: the same 200 runs of
// 20 000 events each, one after the other and on every core. Times are per run.
//
//   loop              formix-run once per run, each waited for, its summary discarded
//   sweep/JOBS        formix-sweep --jobs JOBS --out DIR, results.jsonl written anew
//
// The overhead of the sweep per run is sweep/1 - loop; its speed-up on N cores
// is sweep/1 / sweep/N.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tools/formix-sweep/design.h"

extern char** environ;

namespace {

const std::vector<Setting> grid = {{"ants", "2,5,10,20"}};
const DesignDefaults defaults{{{"events", "20000"}}, 1, 50};

// Runs `words` (the program first) with its output thrown away; its exit code.
int runQuietly(const std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void reportPerRun(benchmark::State& state, std::uint64_t runs) {
  state.counters["per_run"] = benchmark::Counter(
      static_cast<double>(runs), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void loop(benchmark::State& state) {
  std::string error;
  const auto design = Design::fromGrid(grid, defaults, error);
  std::uint64_t runs = 0;
  for (auto _ : state)
    for (std::uint64_t i = 0; i < design->size(); ++i, ++runs) {
      std::vector<std::string> words = {FORMIX_RUN_PATH};
      for (const std::string& word : design->run(i).arguments()) words.push_back(word);
      words.insert(words.end(), {"--summary", "json"});
      if (runQuietly(words) != 0) state.SkipWithError("formix-run failed");
    }
  reportPerRun(state, runs);
}

void sweep(benchmark::State& state) {
  const std::string out =
      (std::filesystem::temp_directory_path() / ("formix-sweep-bench-" + std::to_string(getpid())))
          .string();
  std::vector<std::string> words = {FORMIX_SWEEP_PATH};
  for (const auto& [name, values] : grid)
    words.insert(words.end(), {"--vary", name + "=" + values});
  words.insert(words.end(), {"--events", "20000", "--seed", "1", "--replicates", "50", "--jobs",
                             std::to_string(state.range(0)), "--out", out});
  std::uint64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(out);
    state.ResumeTiming();
    if (runQuietly(words) != 0) state.SkipWithError("formix-sweep failed");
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
