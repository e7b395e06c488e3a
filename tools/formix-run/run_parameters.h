// The parameters of a run keyed by formix-run's long option names without
// dashes: what the options set, else the model's value at this moment (after
// applyParameters, the value in force). One source for the summary and the sweep.
#pragma once

#include <array>
#include <nlohmann/json.hpp>

#include "tools/formix-run/run_options.h"

inline constexpr std::array<const char*, 11> runParameterNames = {
    "ants",     "good",       "bad",         "delay",  "bad-smell", "good-smell",
    "max-turn", "walk-width", "turn-chance", "search", "events"};

[[nodiscard]] nlohmann::ordered_json parameterValues(const RunOptions& options);
