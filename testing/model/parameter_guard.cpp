#include "testing/model/parameter_guard.h"

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "kernel/dsrg.h"

namespace test_support {

ParameterGuard::ParameterGuard()
    : ants_(numberOfAnts),
      good_(numberOfGoodFood),
      bad_(numberOfBadFood),
      delay_(antStartDelay),
      badSmell_(badFoodSmell),
      goodSmell_(goodFoodSmell),
      maxTurn_(maxDirectionChange),
      walkWidth_(walkWidth),
      turnChance_(directionChange),
      search_(searchIntensity),
      randomMethod_(TheRandomGenerator.method),
      randomState_(TheRandomGenerator.state),
      randomStart_(methodOneStart) {}

ParameterGuard::~ParameterGuard() {
  numberOfAnts = ants_;
  numberOfGoodFood = good_;
  numberOfBadFood = bad_;
  antStartDelay = delay_;
  badFoodSmell = badSmell_;
  goodFoodSmell = goodSmell_;
  maxDirectionChange = maxTurn_;
  walkWidth = walkWidth_;
  directionChange = turnChance_;
  searchIntensity = search_;
  TheRandomGenerator.method = randomMethod_;
  TheRandomGenerator.state = randomState_;
  methodOneStart = randomStart_;
}

}  // namespace test_support
