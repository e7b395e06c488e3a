// formix-run and the model against the plain reading of the model
// (plain_colony.cpp): the same colony, the same events.
//
//   floor_bench [REPETITIONS] [COLONY...]     (default 5 repetitions, every colony)
//
// Columns, per dispatched event:
//   plain          the plain reading
//   model          the model alone, its queue dispatched in a loop
//   formix-run     formix-run's run without pictures: its windows, run controller
//                  and views, ticked as its loop ticks them
//   summary        formix-run with --summary json
// and the ratios model/plain, formix-run/plain and summary/formix-run, and the
// processor time the summary's run takes on its own thread against the run's
// without it (the rest of the summary's work is on other threads).
//
// Every reading of a colony runs in a process of its own, as a program would,
// so that none finds the caches or the heap as another left them; the readings
// take turns, repetition after repetition, so that a machine shared with
// others loads them alike, and the minimum of each is kept. The events before
// the colony's first counted one are dispatched untimed. The readings are
// timed by the processor time of their thread, which others disturb less than
// the wall clock; the summary's work is shared with other threads, so it is
// timed on the wall clock, as is the run it is held against. FLOOR_WORKERS=N
// gives formix-run --workers N.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "antmodel/dsantcol.h"
#include "bench/plain_colony.h"
#include "kernel/dseventqueue.h"
#include "tools/formix-run/experiment/experiment_parts.h"
#include "tools/formix-run/run/deferred_time_line.h"
#include "tools/formix-run/run/headless_run.h"
#include "tools/formix-run/run/headless_windows.h"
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

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RunOptions optionsOf(const Colony& c, std::uint64_t events, bool summary) {
  RunOptions options;
  options.events = events;
  options.parameter("ants") = static_cast<double>(c.ants);
  options.parameter("delay") = c.delay;
  options.jsonSummary = summary;
  if (const char* workers = std::getenv("FLOOR_WORKERS"))
    options.workers = static_cast<unsigned>(std::atoi(workers));
  return options;
}

// The time of `measured`, run in a child process of its own; infinity when it failed.
double inOwnProcess(const std::function<double()>& measured) {
  int result[2];
  if (pipe(result) != 0) return std::numeric_limits<double>::infinity();
  const pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    const double seconds = measured();
    const bool sent = write(result[1], &seconds, sizeof seconds) == sizeof seconds;
    _exit(sent ? 0 : 1);
  }
  close(result[1]);
  double seconds = std::numeric_limits<double>::infinity();
  if (child < 0 || read(result[0], &seconds, sizeof seconds) != sizeof seconds)
    seconds = std::numeric_limits<double>::infinity();
  close(result[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return seconds;
}

double plainSeconds(const Colony& c) {
  PlainParameters parameters;
  parameters.ants = c.ants;
  parameters.delay = c.delay;
  plainStart(parameters);
  plainDispatch(c.from, nullptr);
  const double begin = threadSeconds();
  const std::uint64_t done = plainDispatch(c.to - c.from, nullptr);
  const double seconds = threadSeconds() - begin;
  plainStop();
  return done == c.to - c.from ? seconds : std::numeric_limits<double>::infinity();
}

double modelSeconds(const Colony& c) {
  applyParameters(optionsOf(c, c.to, false));
  auto colony = std::make_unique<DSAntColony>();
  colony->populate();
  DSEventQueue& queue = *colony->eventQueue;
  queue.running = true;
  for (std::uint64_t i = 0; i < c.from; ++i) queue.dispatch(queue.nextEvent());
  const double begin = threadSeconds();
  for (std::uint64_t i = c.from; i < c.to; ++i) queue.dispatch(queue.nextEvent());
  return threadSeconds() - begin;
}

// formix-run's loop without pictures (headless_run.cpp): the colony window
// does not draw, the time line waits for the end, the controller ticks.
double driverSeconds(const Colony& c) {
  applyParameters(optionsOf(c, c.to, false));
  HeadlessWindows windows(std::nullopt, std::nullopt);
  windows.colonyWindow().setDrawing(false);
  windows.run.start();
  windows.paintPending();
  DeferredTimeLine timeLine(*TheAntColony->eventQueue);
  for (std::uint64_t i = 0; i < c.from; ++i) windows.run.tick();
  const double begin = threadSeconds();
  for (std::uint64_t i = c.from; i < c.to; ++i) windows.run.tick();
  const double seconds = threadSeconds() - begin;
  timeLine.restore(true);
  windows.run.stop();
  return seconds;
}

// formix-run's whole run of `events` events, as its main runs it after
// parsing the options: its wall time, or with `ownThread` the processor time
// of the thread that runs it.
double runSeconds(const Colony& c, std::uint64_t events, bool summary, bool ownThread) {
  const RunOptions options = optionsOf(c, events, summary);
  applyParameters(options);
  ExperimentParts experiment(options);
  const double wall = wallSeconds();
  const double thread = threadSeconds();
  experiment.started();
  const RunSummary result = runColony(options, nullptr, experiment.observers());
  if (result.dispatched != events) return std::numeric_limits<double>::infinity();
  return ownThread ? threadSeconds() - thread : wallSeconds() - wall;
}

struct Minimums {
  double plain = std::numeric_limits<double>::infinity();
  double model = plain, driver = plain;
  // Whole runs to c.from and to c.to events, without and with the summary.
  double wallFrom = plain, wallTo = plain, summaryFrom = plain, summaryTo = plain;
  double ownFrom = plain, ownTo = plain, summaryOwnFrom = plain, summaryOwnTo = plain;
};

void keepLess(double& minimum, double value) { minimum = std::min(minimum, value); }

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
  std::fflush(stdout);  // nothing buffered is written twice by the children
  std::vector<Minimums> minimums(chosen.size());
  for (int r = 0; r < repetitions; ++r)
    for (std::size_t i = 0; i < chosen.size(); ++i) {
      const Colony& c = *chosen[i];
      Minimums& m = minimums[i];
      keepLess(m.plain, inOwnProcess([&] { return plainSeconds(c); }));
      keepLess(m.model, inOwnProcess([&] { return modelSeconds(c); }));
      keepLess(m.driver, inOwnProcess([&] { return driverSeconds(c); }));
      for (const bool summary : {false, true})
        for (const bool own : {false, true}) {
          double& from =
              summary ? (own ? m.summaryOwnFrom : m.summaryFrom) : (own ? m.ownFrom : m.wallFrom);
          double& to = summary ? (own ? m.summaryOwnTo : m.summaryTo) : (own ? m.ownTo : m.wallTo);
          keepLess(from, inOwnProcess([&] { return runSeconds(c, c.from, summary, own); }));
          keepLess(to, inOwnProcess([&] { return runSeconds(c, c.to, summary, own); }));
        }
    }
  std::printf("%-11s %8s %8s %8s %10s %8s %8s %9s %9s %10s\n", "colony", "events", "plain", "model",
              "formix-run", "summary", "model/p", "run/p", "summ/run", "own/run");
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const Colony& c = *chosen[i];
    const Minimums& m = minimums[i];
    const double events = static_cast<double>(c.to - c.from);
    const double run = (m.wallTo - m.wallFrom) / events;
    const double summary = (m.summaryTo - m.summaryFrom) / events;
    const double own = (m.ownTo - m.ownFrom) / events;
    const double summaryOwn = (m.summaryOwnTo - m.summaryOwnFrom) / events;
    std::printf("%-11s %8.0e %6.1fns %6.1fns %8.1fns %6.1fns %8.2f %9.2f %9.2f %10.2f\n", c.name,
                events, m.plain / events * 1e9, m.model / events * 1e9, m.driver / events * 1e9,
                summary * 1e9, m.model / m.plain, m.driver / m.plain, summary / run,
                summaryOwn / own);
  }
  return 0;
}
