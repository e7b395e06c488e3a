#include "formix-run/headless_run.h"

#include <cinttypes>
#include <filesystem>
#include <system_error>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "formix-run/headless_windows.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "kernel/dspendingevents.h"
#include "views/sim.h"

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

bool makeDirectory(const std::string& directory, std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(directory, failure);
  if (!failure && std::filesystem::is_directory(directory)) return true;
  *error = "--frames: cannot make the directory '" + directory + "'" +
           (failure ? ": " + failure.message() : "");
  return false;
}

std::string framePath(const std::string& directory, std::uint64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06" PRIu64 ".png", number);
  return (std::filesystem::path(directory) / name).string();
}

// The next event is due and the queue would deliver it.
bool eventWaiting() {
  const DSEventQueue& queue = *TheAntColony->eventQueue;
  return !queue.pendingEvents->isEmpty() && queue.running;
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

RunSummary runColony(const RunOptions& options, std::FILE* trace) {
  RunSummary summary;
  const bool frames = !options.framesDirectory.empty();
  if (frames && !makeDirectory(options.framesDirectory, &summary.error)) return summary;

  HeadlessWindows windows(options.width, options.height);
  windows.run.start();
  windows.paintPending();
  while (summary.dispatched < options.events && eventWaiting()) {
    const DSEvent& next = TheAntColony->eventQueue->pendingEvents->first();
    const char* kind = next.kindText();
    DSSimulatedObject& receiver = *next.receiver;
    windows.run.tick();
    ++summary.dispatched;
    if (trace) traceLine(trace, TheAntColony->eventQueue->currentTime, kind, receiver);
    if (frames && summary.dispatched % options.every == 0) {
      windows.paintPending();
      const std::string path = framePath(options.framesDirectory, ++summary.frames);
      if (!windows.saveColonyWindow(path, &summary.error)) {
        summary.error = "--frames: " + summary.error;
        --summary.frames;
        break;
      }
    }
  }
  summary.goodLeft = TheAntColony->goodFoodPositions->itemsInContainer();
  summary.badLeft = TheAntColony->badFoodPositions->itemsInContainer();
  summary.timeLine = windows.timeLine();
  windows.run.stop();
  return summary;
}

void printSummary(std::FILE* out, const RunSummary& summary) {
  std::fprintf(out, "# end %" PRIu64 " good=%zu bad=%zu\n", summary.dispatched, summary.goodLeft,
               summary.badLeft);
  std::fprintf(out, "%s\n", summary.timeLine.c_str());
}
