// The parameters of a run keyed by formix-run's long option names without
// dashes: what the options set, else the model's value at this moment (after
// applyParameters, the value in force). One source for the summary and the sweep.
// "events" is null for a run without an event limit; "until" and "until-clear"
// are there only when the run has them.
#pragma once

#include <nlohmann/json.hpp>

#include "tools/common/run_names.h"
#include "tools/common/run_options.h"

[[nodiscard]] nlohmann::ordered_json parameterValues(const RunOptions& options);
