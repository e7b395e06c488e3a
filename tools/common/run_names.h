// The names formix-run writes and the other tools read back: its parameters
// (long option names without dashes) and the ants' states, in the order of the
// summary and the series.
#pragma once

#include <algorithm>
#include <array>
#include <string>

inline constexpr std::array<const char*, 11> runParameterNames = {
    "ants",     "good",       "bad",         "delay",  "bad-smell", "good-smell",
    "max-turn", "walk-width", "turn-chance", "search", "events"};

inline constexpr std::array<const char*, 5> antStateNames = {
    "foraging", "reporting_good_food", "carrying_good_food", "carrying_bad_food",
    "returning_empty"};

[[nodiscard]] inline bool isRunParameter(const std::string& name) {
  return std::find(runParameterNames.begin(), runParameterNames.end(), name) !=
         runParameterNames.end();
}
