#include "tools/common/colony_counts.h"

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"

namespace {

// A food list has one slot per item laid out and one slot left empty.
std::uint64_t laidOut(const classlib::Array& list) {
  return static_cast<std::uint64_t>(list.upperBound() - list.lowerBound());
}

}  // namespace

bool holdsFood(const DSAnt& ant) {
  return ant.state == carryingGoodFood || ant.state == carryingBadFood ||
         (ant.state == foraging && ant.food);
}

ColonyCounts countColony(const DSAntColony& colony) {
  ColonyCounts counts;
  counts.goodLeft = colony.goodFoodPositions->itemsInContainer();
  counts.badLeft = colony.badFoodPositions->itemsInContainer();
  // An item that left its list is carried, or already home. A bad item leaves
  // its list when it is smelled, so a foraging ant that holds food walks to one.
  std::uint64_t goodCarried = 0, badCarried = 0;
  for (const classlib::Association& pair : *colony.simulatedObjects) {
    const DSAnt& ant = asAnt(&pair.value());
    if (ant.state >= 0 && ant.state < static_cast<int>(counts.antsByState.size()))
      ++counts.antsByState[static_cast<std::size_t>(ant.state)];
    goodCarried += ant.state == carryingGoodFood;
    badCarried += holdsFood(ant) && ant.state != carryingGoodFood;
  }
  counts.goodHome = laidOut(*colony.goodFoodPositions) - counts.goodLeft - goodCarried;
  counts.badAway = laidOut(*colony.badFoodPositions) - counts.badLeft - badCarried;
  return counts;
}
