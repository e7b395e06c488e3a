#include "formix-run/headless_run.h"

#include <cinttypes>
#include <memory>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"

namespace {

template <typename T>
void setIf(const std::optional<T>& value, T& parameter) {
  if (value) parameter = *value;
}

void traceLine(std::FILE* out, double time, const char* kind, DSSimulatedObject& receiver) {
  if (receiver.isA() != classDSAnt) return;
  const DSAnt& ant = asAnt(&receiver);
  std::fprintf(out, "%.17g %s %s %.17g %.17g %.17g %d %d\n", time, kind, ant.name->c_str(),
               ant.position->x(), ant.position->y(), ant.direction, ant.state, ant.active ? 1 : 0);
}

}  // namespace

void applyParameters(const RunOptions& o) {
  setIf(o.ants, numberOfAnts);
  setIf(o.good, numberOfGoodFood);
  setIf(o.bad, numberOfBadFood);
  setIf(o.delay, antStartDelay);
  setIf(o.badSmell, badFoodSmell);
  setIf(o.goodSmell, goodFoodSmell);
  setIf(o.maxTurn, maxDirectionChange);
  setIf(o.walkWidth, walkWidth);
  setIf(o.turnChance, directionChange);
  setIf(o.search, searchIntensity);
}

RunSummary runColony(std::uint64_t events, std::FILE* trace) {
  auto colony = std::make_unique<DSAntColony>();
  colony->populate();
  DSEventQueue& queue = *colony->eventQueue;
  queue.running = true;

  RunSummary summary;
  while (summary.dispatched < events && !queue.pendingEvents->isEmpty() && queue.running) {
    DSEvent* event = queue.nextEvent();
    const char* kind = event->kindText();
    DSSimulatedObject& receiver = *event->receiver;
    queue.dispatch(event);
    ++summary.dispatched;
    if (trace) traceLine(trace, queue.currentTime, kind, receiver);
  }
  summary.goodLeft = colony->goodFoodPositions->itemsInContainer();
  summary.badLeft = colony->badFoodPositions->itemsInContainer();
  queue.reset();
  return summary;
}

void printSummary(std::FILE* out, const RunSummary& summary) {
  std::fprintf(out, "# end %" PRIu64 " good=%zu bad=%zu\n", summary.dispatched, summary.goodLeft,
               summary.badLeft);
}
