// Peak resident memory of a colony: colony_memory ANTS [EVENTS]
// Populates ANTS ants starting together, dispatches EVENTS events (default
// 20 per ant) and prints the peak resident set size in kilobytes.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"

namespace {

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: colony_memory ANTS [EVENTS]\n");
    return 2;
  }
  const long ants = std::strtol(argv[1], nullptr, 10);
  if (ants < 0 || ants > 32767) {
    std::fprintf(stderr, "colony_memory: ANTS must be 0..32767\n");
    return 2;
  }
  const long events = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 20 * ants;
  const long before = peakKilobytes();
  numberOfAnts = static_cast<std::int16_t>(ants);
  antStartDelay = 0.0;
  auto colony = std::make_unique<DSAntColony>();
  colony->populate();
  DSEventQueue& queue = *colony->eventQueue;
  for (long i = 0; i < events && !queue.pendingEvents->isEmpty(); ++i)
    queue.dispatch(queue.nextEvent());
  std::printf("ants=%ld events=%ld peak_rss_kb=%ld growth_kb=%ld\n", ants, events, peakKilobytes(),
              peakKilobytes() - before);
  return 0;
}
