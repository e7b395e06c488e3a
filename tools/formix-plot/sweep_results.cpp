#include "tools/formix-plot/sweep_results.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string_view>

#include "tools/common/run_names.h"
#include "tools/formix-plot/json_fields.h"

namespace {

template <typename Name, std::size_t N>
bool among(const std::array<Name, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

template <typename Name, std::size_t N>
std::string listed(const std::array<Name, N>& names) {
  std::string text;
  for (const Name& name : names) text += (text.empty() ? "" : ", ") + std::string(name);
  return text;
}

// The measure of a run: a count at the end or the run's times, or the ants in a state.
std::optional<double> measureOf(const nlohmann::json& summary, const std::string& y) {
  if (among(antStateNames, y)) {
    const nlohmann::json* states = fieldOf(summary, "ants_by_state");
    return states ? numberField(*states, y) : std::nullopt;
  }
  return numberField(summary, y);
}

struct Replicates {
  std::vector<double> values;

  [[nodiscard]] SweepPoint point(double x) const {
    const auto n = static_cast<double>(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    const double mean = sum / n;
    double squares = 0;
    for (double v : values) squares += (v - mean) * (v - mean);
    const double deviation = values.size() > 1 ? std::sqrt(squares / (n - 1)) : 0.0;
    return {x, mean, deviation, values.size()};
  }
};

// The parameters every run drawn shares, and their values.
void keepShared(nlohmann::json& shared, const nlohmann::json& parameters, bool first) {
  if (first) {
    shared = parameters;
    return;
  }
  for (auto it = shared.begin(); it != shared.end();) {
    const nlohmann::json* mine = fieldOf(parameters, it.key());
    if (mine && *mine == it.value())
      ++it;
    else
      it = shared.erase(it);
  }
}

}  // namespace

bool isSweepParameter(const std::string& name) { return among(runParameterNames, name); }
bool isSweepMeasure(const std::string& name) {
  return among(summaryMeasureNames, name) || among(antStateNames, name);
}
std::string sweepParameters() { return listed(runParameterNames); }
std::string sweepMeasures() { return listed(summaryMeasureNames) + ", " + listed(antStateNames); }

bool readSweep(const std::string& path, const std::string& x, const std::string& y,
               const std::string& by, SweepChartData& data, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  data = {};
  // Runs by the second parameter's value, then by x.
  std::map<std::optional<double>, std::map<double, Replicates>> groups;
  nlohmann::json shared;
  std::size_t lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.empty() || line == "\r") continue;
    const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
    if (row.is_discarded() || !row.is_object()) {
      error = path + ":" + std::to_string(lineNumber) + ": not a JSON object";
      return false;
    }
    const nlohmann::json* summary = fieldOf(row, "summary");
    const auto exitCode = numberField(row, "exit_code");
    if (!summary || !summary->is_object() || (exitCode && *exitCode != 0)) {
      ++data.failed;
      continue;
    }
    const nlohmann::json* inForce = fieldOf(*summary, "parameters");
    const auto xValue = inForce ? numberField(*inForce, x) : std::nullopt;
    const auto byValue = inForce && !by.empty() ? numberField(*inForce, by) : std::nullopt;
    if (!xValue || (!by.empty() && !byValue)) {
      error = path + ":" + std::to_string(lineNumber) + ": the run's parameters lack '" +
              (xValue ? by : x) + "'";
      return false;
    }
    const auto measure = measureOf(*summary, y);
    if (!measure) {
      ++data.withoutMeasure;
      continue;
    }
    groups[byValue][*xValue].values.push_back(*measure);
    keepShared(shared, *inForce, data.runs == 0);
    ++data.runs;
  }
  for (const auto& [byValue, points] : groups) {
    SweepLine& line = data.lines.emplace_back(SweepLine{byValue, {}});
    for (const auto& [xValue, replicates] : points) {
      line.points.push_back(replicates.point(xValue));
      const std::size_t n = replicates.values.size();
      data.fewestReplicates = data.fewestReplicates == 0 ? n : std::min(data.fewestReplicates, n);
      data.mostReplicates = std::max(data.mostReplicates, n);
    }
  }
  for (std::string_view name : runParameterNames)
    if (const auto value = numberField(shared, name)) data.fixed.emplace_back(name, *value);
  if (data.runs == 0) {
    error = "'" + path + "' holds no run with a summary and a value of '" + y + "'";
    return false;
  }
  return true;
}
