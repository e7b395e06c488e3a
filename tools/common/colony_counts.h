// What a colony holds at one moment: the food left, the food delivered to the
// hole and the ants in each state. Read from the model, never kept alongside it.
#pragma once

#include <array>
#include <cstdint>

#include "tools/common/run_names.h"  // antStateNames, the order of antsByState

class DSAnt;
class DSAntColony;

struct ColonyCounts {
  std::uint64_t goodLeft = 0;                  // good items still in the field
  std::uint64_t badLeft = 0;                   // bad items not yet smelled
  std::uint64_t goodHome = 0;                  // good items dropped in the hole
  std::uint64_t badAway = 0;                   // bad items dropped in the hole
  std::array<std::uint64_t, 5> antsByState{};  // indexed by DSAntState
};

[[nodiscard]] ColonyCounts countColony(const DSAntColony& colony);

// Whether the ant has an item outside the field: carried home, or (bad food
// leaves its list when smelled) one it walks to.
[[nodiscard]] bool holdsFood(const DSAnt& ant);
