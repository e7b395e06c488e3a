// formix-run and the model against the plain reading of the model
// (plain_colony.cpp): the same colony, the same events, in one process.
//
//   floor_bench [REPETITIONS] [COLONY...]     (default 5 repetitions, every colony)
//
// Columns, per dispatched event:
//   plain          the plain reading
//   model          the model alone, its queue dispatched in a loop
//   formix-run     formix-run's run without pictures: its windows, run controller
//                  and views, ticked as its loop ticks them
//   summary        formix-run with --summary json, as a whole run
// and the ratios model/plain, formix-run/plain and summary/formix-run, and
// the processor time the summary's run takes on its own thread against the
// run's without it (the rest of the summary's work is on other threads).
//
// The machine is shared, and its load comes and goes: so plain and each
// reading of ours run side by side, in slices of the same runs taken in turn,
// and each slice is timed by the processor time of the thread (which others
// disturb less than the wall clock). A ratio is the median of the slices'
// ratios; a time the minimum over slices. The summary's work is shared with
// other threads, so it is timed on the wall clock over whole runs to two event
// counts (the difference leaves the set-up out), against the same runs
// without it, and the minimum of the repetitions kept. FLOOR_WORKERS=N gives
// its runs --workers N.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <vector>

#include "antmodel/dsantcol.h"
#include "bench/plain_colony.h"
#include "kernel/dseventqueue.h"
#include "tools/formix-run/deferred_time_line.h"
#include "tools/formix-run/experiment_parts.h"
#include "tools/formix-run/headless_run.h"
#include "tools/formix-run/headless_windows.h"
#include "views/animationwindow.h"
#include "views/sim.h"

namespace {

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

constexpr std::uint64_t sliceEvents = 50000;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

RunOptions optionsOf(const Colony& c, std::uint64_t events, bool summary) {
  RunOptions options;
  options.events = events;
  options.ants = static_cast<std::int16_t>(c.ants);
  options.delay = c.delay;
  options.jsonSummary = summary;
  if (const char* w = std::getenv("FLOOR_WORKERS"))
    options.workers = static_cast<unsigned>(std::atoi(w));
  return options;
}

// A reading of ours that dispatches events on demand.
class Reading {
 public:
  virtual ~Reading() = default;
  virtual void dispatch(std::uint64_t events) = 0;
};

class ModelReading : public Reading {
 public:
  explicit ModelReading(const Colony& c) {
    applyParameters(optionsOf(c, c.to, false));
    colony_->populate();
    colony_->eventQueue->running = true;
  }
  void dispatch(std::uint64_t events) override {
    DSEventQueue& queue = *colony_->eventQueue;
    for (std::uint64_t i = 0; i < events; ++i) queue.dispatch(queue.nextEvent());
  }

 private:
  std::unique_ptr<DSAntColony> colony_ = std::make_unique<DSAntColony>();
};

// formix-run's loop without pictures (headless_run.cpp): the colony window
// does not draw, the time line waits for the end, the controller ticks.
class DriverReading : public Reading {
 public:
  explicit DriverReading(const Colony& c) {
    applyParameters(optionsOf(c, c.to, false));
    windows_.colonyWindow().setDrawing(false);
    windows_.run.start();
    windows_.paintPending();
    timeLine_.emplace(*TheAntColony->eventQueue);
  }
  ~DriverReading() override {
    timeLine_->restore(true);
    windows_.run.stop();
  }
  void dispatch(std::uint64_t events) override {
    for (std::uint64_t i = 0; i < events; ++i) windows_.run.tick();
  }

 private:
  HeadlessWindows windows_{std::nullopt, std::nullopt};
  std::optional<DeferredTimeLine> timeLine_;
};

struct Side {
  double plain = std::numeric_limits<double>::infinity();  // per event, fastest slice
  double ours = std::numeric_limits<double>::infinity();
  std::vector<double> ratios;  // ours / plain, slice by slice

  [[nodiscard]] double medianRatio() {
    std::sort(ratios.begin(), ratios.end());
    return ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
  }
};

// Plain and `ours` through the same colony, slice by slice in turn.
template <typename OurReading>
void sideBySide(const Colony& c, Side& side) {
  PlainParameters parameters;
  parameters.ants = c.ants;
  parameters.delay = c.delay;
  plainStart(parameters);
  OurReading ours(c);
  plainDispatch(c.from, nullptr);
  ours.dispatch(c.from);
  for (std::uint64_t at = c.from; at < c.to; at += sliceEvents) {
    const double begin = threadSeconds();
    plainDispatch(sliceEvents, nullptr);
    const double middle = threadSeconds();
    ours.dispatch(sliceEvents);
    const double end = threadSeconds();
    const double plainTime = (middle - begin) / sliceEvents;
    const double ourTime = (end - middle) / sliceEvents;
    side.plain = std::min(side.plain, plainTime);
    side.ours = std::min(side.ours, ourTime);
    side.ratios.push_back(ourTime / plainTime);
  }
  plainStop();
}

struct Times {
  double wall;
  double thread;  // of the run's own thread
};

// formix-run's whole run of `events` events, as its main runs it after
// parsing the options.
Times runTimes(const Colony& c, std::uint64_t events, bool summary) {
  const RunOptions options = optionsOf(c, events, summary);
  applyParameters(options);
  ExperimentParts experiment(options);
  const auto begin = std::chrono::steady_clock::now();
  const double beginThread = threadSeconds();
  experiment.started();
  const RunSummary result = runColony(options, nullptr, experiment.observers());
  const double thread = threadSeconds() - beginThread;
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - begin;
  if (result.dispatched != events) std::fprintf(stderr, "floor_bench: the run ended early\n");
  return {wall.count(), thread};
}

constexpr Times never{std::numeric_limits<double>::infinity(),
                      std::numeric_limits<double>::infinity()};

struct Result {
  Side model, driver;
  Times runFrom = never, runTo = never, summaryFrom = never, summaryTo = never;
};

void keepLess(Times& minimum, Times value) {
  minimum.wall = std::min(minimum.wall, value.wall);
  minimum.thread = std::min(minimum.thread, value.thread);
}

}  // namespace

int main(int argc, char** argv) {
  int repetitions = argc > 1 ? std::atoi(argv[1]) : 5;
  if (repetitions < 1) repetitions = 5;
  std::vector<const Colony*> chosen;
  for (const Colony& c : colonies) {
    bool wanted = argc <= 2;
    for (int i = 2; i < argc; ++i) wanted = wanted || std::strcmp(argv[i], c.name) == 0;
    if (wanted) chosen.push_back(&c);
  }
  std::vector<Result> results(chosen.size());
  for (int r = 0; r < repetitions; ++r)
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const Colony& c = *chosen[i];
      Result& result = results[i];
      sideBySide<ModelReading>(c, result.model);
      sideBySide<DriverReading>(c, result.driver);
      keepLess(result.runFrom, runTimes(c, c.from, false));
      keepLess(result.runTo, runTimes(c, c.to, false));
      keepLess(result.summaryFrom, runTimes(c, c.from, true));
      keepLess(result.summaryTo, runTimes(c, c.to, true));
    }
  std::printf("%-11s %8s %8s %8s %10s %8s %8s %9s %9s %10s\n", "colony", "events", "plain", "model",
              "formix-run", "summary", "model/p", "run/p", "summ/run", "own/run");
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Colony& c = *chosen[i];
    Result& result = results[i];
    const double events = static_cast<double>(c.to - c.from);
    const double run = (result.runTo.wall - result.runFrom.wall) / events;
    const double summary = (result.summaryTo.wall - result.summaryFrom.wall) / events;
    const double runThread = result.runTo.thread - result.runFrom.thread;
    const double summaryThread = result.summaryTo.thread - result.summaryFrom.thread;
    std::printf("%-11s %8.0e %6.1fns %6.1fns %8.1fns %6.1fns %8.2f %9.2f %9.2f %10.2f\n", c.name,
                events, std::min(result.model.plain, result.driver.plain) * 1e9,
                result.model.ours * 1e9, result.driver.ours * 1e9, summary * 1e9,
                result.model.medianRatio(), result.driver.medianRatio(), summary / run,
                summaryThread / runThread);
  }
  return 0;
}
