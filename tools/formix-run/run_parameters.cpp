#include "tools/formix-run/run_parameters.h"

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"

nlohmann::ordered_json parameterValues(const RunOptions& o) {
  nlohmann::ordered_json values = {
      {"ants", o.ants.value_or(numberOfAnts)},
      {"good", o.good.value_or(numberOfGoodFood)},
      {"bad", o.bad.value_or(numberOfBadFood)},
      {"delay", o.delay.value_or(antStartDelay)},
      {"bad-smell", o.badSmell.value_or(badFoodSmell)},
      {"good-smell", o.goodSmell.value_or(goodFoodSmell)},
      {"max-turn", o.maxTurn.value_or(maxDirectionChange)},
      {"walk-width", o.walkWidth.value_or(walkWidth)},
      {"turn-chance", o.turnChance.value_or(directionChange)},
      {"search", o.search.value_or(searchIntensity)},
      {"events",
       o.events == unlimitedEvents ? nlohmann::ordered_json() : nlohmann::ordered_json(o.events)}};
  // The ends by time and by clearing only where they are chosen, so runs without keep their bytes.
  if (o.until) values["until"] = *o.until;
  if (o.untilClear) values["until-clear"] = true;
  return values;
}
