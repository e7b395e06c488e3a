#include "tools/common/run_parameters.h"

#include <cstdint>

nlohmann::ordered_json parameterValues(const RunOptions& o) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const ModelParameter* p : summaryModelParameters()) {
    const double value = o.parameter(p->name).value_or(p->current());
    values[p->name] = p->isCount() ? nlohmann::ordered_json(static_cast<std::int16_t>(value))
                                   : nlohmann::ordered_json(value);
  }
  values["events"] =
      o.events == unlimitedEvents ? nlohmann::ordered_json() : nlohmann::ordered_json(o.events);
  // The ends by time and by clearing only where they are chosen, so runs without keep their bytes.
  if (o.until) values["until"] = *o.until;
  if (o.untilClear) values["until-clear"] = true;
  return values;
}
