// formix-run and the model against the plain reading of the model
// (plain_colony.cpp), run for run in one process: the same colony, the same
// events. Each repetition runs every reading of every colony once, one after
// the other, so that a machine shared with others loads them alike; the
// minimum of the repetitions is reported, per dispatched event, with its ratio
// to the plain reading.
//
//   floor_bench [REPETITIONS] [COLONY...]     (default 7 repetitions, every colony)
//
// Columns: plain, the model alone (its queue dispatched in a loop), formix-run
// without pictures, and formix-run with --summary json; the last two as
// formix-run's run loop does them, set-up excluded (each is timed to two event
// counts and the difference taken).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "antmodel/dsantcol.h"
#include "bench/plain_colony.h"
#include "kernel/dseventqueue.h"
#include "tools/formix-run/experiment_parts.h"
#include "tools/formix-run/headless_run.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Colony {
  const char* name;
  int ants;
  double delay;
  std::uint64_t from;  // events dispatched before the timing
  std::uint64_t to;
};

const Colony colonies[] = {
    {"2", 2, 1.0, 100000, 1100000},         {"100", 100, 0.0, 100000, 1100000},
    {"1000", 1000, 0.0, 100000, 1100000},   {"10000", 10000, 0.0, 100000, 1100000},
    {"32767", 32767, 0.0, 100000, 1100000}, {"10000-late", 10000, 0.0, 1000000, 3000000},
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double plainSeconds(const Colony& c) {
  PlainParameters parameters;
  parameters.ants = c.ants;
  parameters.delay = c.delay;
  plainStart(parameters);
  plainDispatch(c.from, nullptr);
  const auto begin = Clock::now();
  const std::uint64_t done = plainDispatch(c.to - c.from, nullptr);
  const auto end = Clock::now();
  plainStop();
  if (done != c.to - c.from) std::fprintf(stderr, "floor_bench: the plain run ended early\n");
  return seconds(end - begin);
}

RunOptions optionsOf(const Colony& c, std::uint64_t events, bool summary) {
  RunOptions options;
  options.events = events;
  options.ants = static_cast<std::int16_t>(c.ants);
  options.delay = c.delay;
  options.jsonSummary = summary;
  return options;
}

double modelSeconds(const Colony& c) {
  applyParameters(optionsOf(c, c.to, false));
  auto colony = std::make_unique<DSAntColony>();
  colony->populate();
  DSEventQueue& queue = *colony->eventQueue;
  queue.running = true;
  for (std::uint64_t i = 0; i < c.from; ++i) queue.dispatch(queue.nextEvent());
  const auto begin = Clock::now();
  for (std::uint64_t i = c.from; i < c.to; ++i) queue.dispatch(queue.nextEvent());
  return seconds(Clock::now() - begin);
}

// formix-run's run of `events` events, as its main does it after parsing.
double runSeconds(const Colony& c, std::uint64_t events, bool summary) {
  const RunOptions options = optionsOf(c, events, summary);
  applyParameters(options);
  ExperimentParts experiment(options);
  const auto begin = Clock::now();
  experiment.started();
  const RunSummary result = runColony(options, nullptr, experiment.observers());
  const auto end = Clock::now();
  if (result.dispatched != events) std::fprintf(stderr, "floor_bench: the run ended early\n");
  return seconds(end - begin);
}

struct Minimums {
  double plain = std::numeric_limits<double>::infinity();
  double model = plain, runFrom = plain, runTo = plain, summaryFrom = plain, summaryTo = plain;
};

void keepLess(double& minimum, double value) { minimum = std::min(minimum, value); }

}  // namespace

int main(int argc, char** argv) {
  int repetitions = argc > 1 ? std::atoi(argv[1]) : 7;
  if (repetitions < 1) repetitions = 7;
  std::vector<const Colony*> chosen;
  for (const Colony& c : colonies) {
    bool wanted = argc <= 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], c.name) == 0;
    if (wanted) chosen.push_back(&c);
  }
  std::vector<Minimums> minimums(chosen.size());
  for (int r = 0; r < repetitions; ++r)
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const Colony& c = *chosen[i];
      Minimums& m = minimums[i];
      keepLess(m.plain, plainSeconds(c));
      keepLess(m.model, modelSeconds(c));
      keepLess(m.runFrom, runSeconds(c, c.from, false));
      keepLess(m.runTo, runSeconds(c, c.to, false));
      keepLess(m.summaryFrom, runSeconds(c, c.from, true));
      keepLess(m.summaryTo, runSeconds(c, c.to, true));
    }
  std::printf("%-11s %8s %9s %8s %12s %8s %8s %9s %9s\n", "colony", "events", "plain ns",
              "model ns", "formix-run ns", "summary", "model/p", "run/p", "summ/run");
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Colony& c = *chosen[i];
    const Minimums& m = minimums[i];
    const double events = static_cast<double>(c.to - c.from);
    const double plain = m.plain / events * 1e9;
    const double model = m.model / events * 1e9;
    const double run = (m.runTo - m.runFrom) / events * 1e9;
    const double summary = (m.summaryTo - m.summaryFrom) / events * 1e9;
    std::printf("%-11s %8.0e %9.1f %8.1f %12.1f %8.1f %8.2f %9.2f %9.2f\n", c.name, events, plain,
                model, run, summary, model / plain, run / plain, summary / run);
  }
  return 0;
}
