// The pieces of --summary json's hash of the trace, per line of a real run's
// trace (the colony's first lines, with ANTS ants and --delay 0 unless 2):
//
//   write/ANTS    the lines written out as text
//   fnv/ANTS      FNV-1a over their text, byte by byte
//   lowBytes/ANTS the map of low bytes of their text
//   split/ANTS    the maps of the text's parts, then its hash from them, the
//                 parts side by side
//   hash/ANTS     the whole hash with its workers, fed the lines one at a
//                 time as the run feeds them; "run" is the processor time of
//                 the feeding thread, "workers" that of all the others
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspendingevents.h"
#include "tools/common/fnv1a.h"
#include "tools/formix-run/run/headless_run.h"
#include "tools/formix-run/trace/trace_hash.h"
#include "tools/formix-run/trace/trace_line.h"

namespace {

constexpr std::size_t traceLines = 200000;

struct RecordedEvent {
  double time;
  const char* kind;
  DSSimulatedObject* receiver;
};

// A colony run for `traceLines` events, with what each event's line shows;
// the colony stays, for the ants' names.
struct RecordedRun {
  std::unique_ptr<DSAntColony> colony;
  std::vector<RecordedEvent> events;
  std::vector<TraceFields> fields;
  std::string text;

  explicit RecordedRun(int ants) {
    RunOptions options;
    options.parameter("ants") = ants;
    options.parameter("delay") = ants == 2 ? 1.0 : 0.0;
    applyParameters(options);
    colony = std::make_unique<DSAntColony>();
    colony->populate();
    DSEventQueue& queue = *colony->eventQueue;
    queue.running = true;
    for (std::size_t i = 0; i < traceLines && !queue.pendingEvents->isEmpty(); ++i) {
      const DSEvent& next = queue.pendingEvents->first();
      const char* kind = next.kindText();
      DSSimulatedObject* receiver = next.receiver;
      queue.dispatch(queue.nextEvent());
      events.push_back({queue.currentTime, kind, receiver});
      fields.push_back(TraceFields::of(queue.currentTime, kind, *receiver));
    }
    text.resize(fields.size() * traceLineRoom);
    char* out = text.data();
    for (const TraceFields& f : fields) out = writeTraceLine(out, f);
    text.resize(static_cast<std::size_t>(out - text.data()));
  }
};

const RecordedRun& recorded(int ants) {
  static std::unique_ptr<RecordedRun> runs[2];
  std::unique_ptr<RecordedRun>& run = runs[ants == 2 ? 0 : 1];
  if (!run) run = std::make_unique<RecordedRun>(ants);
  return *run;
}

void perLine(benchmark::State& state, std::size_t lines) {
  state.counters["per_line"] = benchmark::Counter(
      static_cast<double>(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes_per_line"] =
      static_cast<double>(recorded(static_cast<int>(state.range(0))).text.size()) /
      static_cast<double>(recorded(static_cast<int>(state.range(0))).fields.size());
}

void write(benchmark::State& state) {
  const RecordedRun& run = recorded(static_cast<int>(state.range(0)));
  std::string text(TraceHash::batchLines * traceLineRoom, '\0');
  std::size_t lines = 0;
  for (auto _ : state)
    for (std::size_t from = 0; from + TraceHash::batchLines <= run.fields.size();
         from += TraceHash::batchLines) {
      char* out = text.data();
      for (std::size_t i = from; i < from + TraceHash::batchLines; ++i)
        out = writeTraceLine(out, run.fields[i]);
      benchmark::DoNotOptimize(out);
      lines += TraceHash::batchLines;
    }
  perLine(state, lines);
}

void fnv(benchmark::State& state) {
  const RecordedRun& run = recorded(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(fnv1a64(run.text));
    lines += run.fields.size();
  }
  perLine(state, lines);
}

void lowBytes(benchmark::State& state) {
  const RecordedRun& run = recorded(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(lowByteMap(run.text));
    lines += run.fields.size();
  }
  perLine(state, lines);
}

void split(benchmark::State& state) {
  const RecordedRun& run = recorded(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  for (auto _ : state) {
    const std::string_view text = run.text;
    for (std::size_t at = 0; at < text.size(); at += 400000) {
      const FnvSplit parts = FnvSplit::of(text.substr(at, 400000));
      benchmark::DoNotOptimize(parts.hash(fnvOffsetBasis));
    }
    lines += run.fields.size();
  }
  perLine(state, lines);
}

double processSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void hash(benchmark::State& state) {
  const RecordedRun& run = recorded(static_cast<int>(state.range(0)));
  std::size_t lines = 0;
  double runSeconds = 0.0;
  double allSeconds = 0.0;
  for (auto _ : state) {
    const double process = processSeconds();
    const double thread = threadSeconds();
    TraceHash hash;
    std::string error;
    std::uint64_t number = 0;
    for (const RecordedEvent& e : run.events)
      if (!hash.eventDispatched({++number, e.time, e.kind, *e.receiver}, error))
        state.SkipWithError(error.c_str());
    if (!hash.runEnded(error)) state.SkipWithError(error.c_str());
    runSeconds += threadSeconds() - thread;
    allSeconds += processSeconds() - process;
    lines += run.events.size();
    // The ants have moved on since: the lines hashed are their last state's.
    benchmark::DoNotOptimize(hash.text());
  }
  perLine(state, lines);
  const auto n = static_cast<double>(lines);
  state.counters["run_ns"] = runSeconds / n * 1e9;
  state.counters["workers_ns"] = (allSeconds - runSeconds) / n * 1e9;
}

}  // namespace

BENCHMARK(write)->Arg(2)->Arg(1000);
BENCHMARK(fnv)->Arg(2)->Arg(1000);
BENCHMARK(lowBytes)->Arg(2)->Arg(1000);
BENCHMARK(split)->Arg(2)->Arg(1000);
BENCHMARK(hash)->Arg(2)->Arg(1000)->UseRealTime();

BENCHMARK_MAIN();
