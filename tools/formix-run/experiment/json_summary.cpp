#include "tools/formix-run/experiment/json_summary.h"

#include <nlohmann/json.hpp>

#include "antmodel/dsantcol.h"
#include "kernel/dseventqueue.h"
#include "platform/startup/version.h"
#include "tools/common/run_parameters.h"
#include "views/sim.h"

const char* buildVersion() { return startup::sourcesRevision(); }

bool JsonSummary::fieldIsEmpty() {
  return TheAntColony->goodFoodPositions->isEmpty() && TheAntColony->badFoodPositions->isEmpty();
}

bool JsonSummary::eventDispatched(const DispatchedEvent& event, std::string& error) {
  if (!clearTime_ && fieldIsEmpty()) clearTime_ = event.time;
  return hash_.eventDispatched(event, error);
}

bool JsonSummary::runEnded(std::string& error) {
  if (!hash_.runEnded(error)) return false;
  end_ = countColony(*TheAntColony);
  endTime_ = TheAntColony->eventQueue->currentTime;
  if (!clearTime_ && fieldIsEmpty()) clearTime_ = endTime_;  // nothing was laid out
  return true;
}

std::string JsonSummary::text(const RunOptions& options, const RunSummary& summary,
                              double wallSeconds) const {
  nlohmann::ordered_json states = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < antStateNames.size(); ++i)
    states[antStateNames[i]] = end_.antsByState[i];
  nlohmann::ordered_json object = {
      {"version", buildVersion()},
      {"parameters", parameterValues(options)},
      {"seed", options.seed ? nlohmann::ordered_json(*options.seed) : nlohmann::ordered_json()},
      {"events", summary.dispatched},
      {"time", endTime_}};
  // Why a run with an end by time or by clearing ended; other runs keep their keys.
  if (options.until || options.untilClear) object["ended"] = runEndName(summary.ended);
  object.update(nlohmann::ordered_json{
      {"good_left", end_.goodLeft},
      {"bad_left", end_.badLeft},
      {"good_home", end_.goodHome},
      {"bad_away", end_.badAway},
      {"ants_by_state", states},
      {"clear_time", clearTime_ ? nlohmann::ordered_json(*clearTime_) : nlohmann::ordered_json()},
      {"wall_seconds", wallSeconds},
      {"trace_hash", hash_.text()}});
  return object.dump();
}
