#include "tools/formix-run/run/run_end.h"

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "tools/common/colony_counts.h"
#include "tools/common/run_observer.h"
#include "views/runcontroller.h"
#include "views/sim.h"

const char* runEndName(RunEndReason reason) {
  switch (reason) {
    case RunEndReason::events: return "events";
    case RunEndReason::until: return "until";
    case RunEndReason::cleared: return "cleared";
    case RunEndReason::idle: return "idle";
    case RunEndReason::running: break;
  }
  return "running";
}

RunEnd::RunEnd(const RunOptions& options)
    : limit_(options.events), until_(options.until), untilClear_(options.untilClear) {}

bool RunEnd::decide(std::uint64_t dispatched) {
  if (dispatched >= limit_)
    reason_ = RunEndReason::events;
  else if (!eventDue(*TheAntColony->eventQueue))
    reason_ = RunEndReason::idle;
  else if (until_ && nextEventTime() > *until_)
    reason_ = RunEndReason::until;
  else if (untilClear_ && foodAllHome())
    reason_ = RunEndReason::cleared;
  return reason_ == RunEndReason::running;
}

bool RunEnd::foodAllHome() {
  if (!TheAntColony->goodFoodPositions->isEmpty() || !TheAntColony->badFoodPositions->isEmpty())
    return false;
  if (carrier_ && holdsFood(*carrier_)) return false;
  for (const classlib::Association& pair : *TheAntColony->simulatedObjects) {
    const DSAnt& ant = asAnt(&pair.value());
    if (holdsFood(ant)) {
      carrier_ = &ant;
      return false;
    }
  }
  return true;
}
