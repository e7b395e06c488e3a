// The names formix-run writes and the other tools read back: its parameters
// (long option names without dashes) and the ants' states, in the order of the
// summary and the series.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "antmodel/model_parameters.h"

// The model's parameters as the summary and the sweeps list them: the counts,
// then the reals, each in the table's order.
[[nodiscard]] const std::vector<const ModelParameter*>& summaryModelParameters();

// The model's parameters in that order, then the run's ends: events and until.
[[nodiscard]] const std::vector<const char*>& runParameterNames();

// A parameter without a value: formix-run --until-clear.
inline constexpr const char* untilClearName = "until-clear";

// The measures of a run's summary that are numbers, besides the ants in each state.
inline constexpr std::array<const char*, 8> summaryMeasureNames = {
    "good_home", "good_left",  "bad_away", "bad_left",
    "time",      "clear_time", "events",   "wall_seconds"};

inline constexpr std::array<const char*, 5> antStateNames = {
    "foraging", "reporting_good_food", "carrying_good_food", "carrying_bad_food",
    "returning_empty"};

[[nodiscard]] bool isRunParameter(const std::string& name);

// A parameter that takes whole numbers: a count of the model's, or events.
[[nodiscard]] bool isCountParameter(const std::string& name);
