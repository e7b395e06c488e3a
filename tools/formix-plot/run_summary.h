// The summary of a run (formix-run --summary json: its parameters, seed and
// counts at the end) and the words that name the run in a chart's title.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The summary of the run whose series is at `seriesPath`: from `named` when it
// is given (a summary, or a results row that holds one), else from
// SERIES.json beside the series, else, for a sweep's DIR/series/run-N.csv,
// from row N of DIR/results.jsonl. Nothing when there is none; false with the
// reason when one was found but cannot be read.
[[nodiscard]] bool findRunSummary(const std::string& seriesPath, const std::string& named,
                                  std::optional<nlohmann::json>& summary, std::string& error);

// The base seed of the sweep whose results are at `resultsPath`, from the
// design.json that formix-sweep keeps beside them: nothing when there is none,
// or when its designs have none or not the same.
[[nodiscard]] std::optional<long long> sweepBaseSeed(const std::string& resultsPath);

// "2 ants, 10 good and 20 bad food items, seed 7": the colony and its seed.
[[nodiscard]] std::string describeColony(const nlohmann::json& summary);
// "delay 1 s, smell 0.08 bad / 0.12 good, ...": the ants' parameters.
[[nodiscard]] std::string describeAnts(const nlohmann::json& parameters);

// A number as a title shows it: whole numbers whole, others with at most
// four significant digits.
[[nodiscard]] std::string shortNumber(double value);
