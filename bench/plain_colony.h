// A plain reading of the colony model: the yardstick of the benchmarks and a
// second reading of the model, which the benchmarks' test holds to the trace
// formix-run writes. See plain_colony.cpp.
#pragma once

#include <cstdint>
#include <cstdio>

struct PlainParameters {
  int ants = 2;
  int good = 10;
  int bad = 20;
  double delay = 1.0;
  double badSmell = 0.08;
  double goodSmell = 0.12;
  double maxTurn = 0.5235987755982988;
  double walkWidth = 0.0125;
  double turnChance = 0.37;
  double search = 0.14;
  bool seeded = false;
  std::uint64_t seed = 0;
};

// Lays out the food and starts the ants, as a Start does.
void plainStart(const PlainParameters& parameters);
// Dispatches up to `events` events, each with its trace line on `trace` when
// given; answers how many were dispatched.
std::uint64_t plainDispatch(std::uint64_t events, std::FILE* trace);
// "# end <dispatched> good=<left> bad=<left>" and the time line, as formix-run ends.
void plainEndLines(std::FILE* out);
// Releases what the run holds.
void plainStop();
