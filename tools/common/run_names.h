// The names formix-run writes and the other tools read back: its parameters
// (long option names without dashes) and the ants' states, in the order of the
// summary and the series.
#pragma once

#include <algorithm>
#include <array>
#include <string>

inline constexpr std::array<const char*, 12> runParameterNames = {
    "ants",     "good",       "bad",         "delay",  "bad-smell", "good-smell",
    "max-turn", "walk-width", "turn-chance", "search", "events",    "until"};

// The parameters that take whole numbers.
inline constexpr std::array<const char*, 4> countParameterNames = {"ants", "good", "bad", "events"};

// A parameter without a value: formix-run --until-clear.
inline constexpr const char* untilClearName = "until-clear";

// The measures of a run's summary that are numbers, besides the ants in each state.
inline constexpr std::array<const char*, 8> summaryMeasureNames = {
    "good_home", "good_left",  "bad_away", "bad_left",
    "time",      "clear_time", "events",   "wall_seconds"};

inline constexpr std::array<const char*, 5> antStateNames = {
    "foraging", "reporting_good_food", "carrying_good_food", "carrying_bad_food",
    "returning_empty"};

[[nodiscard]] inline bool isRunParameter(const std::string& name) {
  return std::find(runParameterNames.begin(), runParameterNames.end(), name) !=
         runParameterNames.end();
}

[[nodiscard]] inline bool isCountParameter(const std::string& name) {
  return std::find(countParameterNames.begin(), countParameterNames.end(), name) !=
         countParameterNames.end();
}
