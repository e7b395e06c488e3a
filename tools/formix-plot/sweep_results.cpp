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

template <typename Names>
bool among(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

template <typename Names>
std::string listed(const Names& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + std::string(name);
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

  [[nodiscard]] SweepPoint point(double x, SpreadKind spread) const {
    const MeanAndDeviation figures = meanAndDeviation(values);
    const double deviation =
        figures.deviation ? spreadOf(spread, *figures.deviation, values.size()) : 0.0;
    return {x, figures.mean, deviation, values.size()};
  }
};

// Whether a parameter's value is the one --where asks for: the same number, or the same text.
bool matches(const nlohmann::json& parameters, const std::string& name, const std::string& value) {
  const nlohmann::json* mine = fieldOf(parameters, name);
  if (!mine) return false;
  const nlohmann::json wanted = nlohmann::json::parse(value, nullptr, false);
  if (mine->is_number() && wanted.is_number()) return mine->get<double>() == wanted.get<double>();
  return wanted.is_discarded() ? mine->is_string() && *mine == value : *mine == wanted;
}

// A parameter's values among the runs, as the options write them.
using ValuesSeen = std::map<std::string, std::vector<std::string>>;

void noteValues(ValuesSeen& seen, const nlohmann::json& parameters) {
  for (const auto& item : parameters.items()) {
    std::vector<std::string>& values = seen[item.key()];
    const std::string value = item.value().dump();
    if (std::find(values.begin(), values.end(), value) == values.end()) values.push_back(value);
  }
}

// "good-smell (0.06, 0.12)": a parameter and, up to a few, its values.
std::string withValues(const std::string& name, const std::vector<std::string>& values) {
  std::string text = name + " (";
  for (std::size_t i = 0; i < values.size() && i < 4; ++i) text += (i ? ", " : "") + values[i];
  return text + (values.size() > 4 ? ", ...)" : ")");
}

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

void noteSeed(SweepChartData& data, const nlohmann::json& summary) {
  const nlohmann::json* seed = fieldOf(summary, "seed");
  if (!seed || !seed->is_number_integer()) return;
  const auto value = seed->get<long long>();
  data.sharedSeed =
      data.seeded == 0 || data.sharedSeed == value ? std::optional(value) : std::nullopt;
  ++data.seeded;
}

}  // namespace

bool isSweepParameter(const std::string& name) { return among(runParameterNames(), name); }
bool isSweepMeasure(const std::string& name) {
  return among(summaryMeasureNames, name) || among(antStateNames, name);
}
std::string sweepParameters() { return listed(runParameterNames()); }
std::string sweepMeasures() { return listed(summaryMeasureNames) + ", " + listed(antStateNames); }

bool readSweep(const std::string& path, const SweepQuery& query, SweepChartData& data,
               std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  const std::string &x = query.x, &y = query.y, &by = query.by;
  data = {};
  data.spread = query.spread;
  // Runs by the second parameter's value, then by x.
  std::map<std::optional<double>, std::map<double, Replicates>> groups;
  nlohmann::json shared;
  ValuesSeen seen;
  std::size_t lineNumber = 0, chosen = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.empty() || line == "\r") continue;
    const nlohmann::json row = nlohmann::json::parse(line, nullptr, false);
    if (row.is_discarded() || !row.is_object()) {
      error = path + ":" + std::to_string(lineNumber) + ": not a JSON object";
      return false;
    }
    const nlohmann::json* summary = fieldOf(row, "summary");
    const bool ran = summary && summary->is_object();
    // A failed run has no summary: its options tell its parameters.
    const nlohmann::json* inForce = ran ? fieldOf(*summary, "parameters") : fieldOf(row, "options");
    const bool wanted = std::all_of(query.where.begin(), query.where.end(), [&](const auto& w) {
      return inForce && matches(*inForce, w.first, w.second);
    });
    if (!wanted) continue;
    ++chosen;
    const auto exitCode = numberField(row, "exit_code");
    if (!ran || (exitCode && *exitCode != 0)) {
      ++data.failed;
      continue;
    }
    const auto xValue = inForce ? numberField(*inForce, x) : std::nullopt;
    const auto byValue = inForce && !by.empty() ? numberField(*inForce, by) : std::nullopt;
    if (!xValue || (!by.empty() && !byValue)) {
      error = path + ":" + std::to_string(lineNumber) + ": the run's parameters lack '" +
              (xValue ? by : x) + "'";
      return false;
    }
    noteValues(seen, *inForce);
    const auto measure = measureOf(*summary, y);
    if (!measure) {
      ++data.withoutMeasure;
      continue;
    }
    groups[byValue][*xValue].values.push_back(*measure);
    keepShared(shared, *inForce, data.runs == 0);
    noteSeed(data, *summary);
    ++data.runs;
  }
  if (chosen == 0 && !query.where.empty()) {
    error = "'" + path + "' holds no run with " + query.where.front().first + "=" +
            query.where.front().second +
            (query.where.size() > 1 ? " and the other --where values" : "");
    return false;
  }
  // Parameters that vary besides x and by: runs of different colonies are not replicates.
  std::vector<std::string> others;
  std::vector<std::string> names(runParameterNames().begin(), runParameterNames().end());
  names.emplace_back(untilClearName);
  // Values in order, numbers by their size: the rows come in the order their runs ended.
  for (auto& [name, values] : seen)
    std::sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
      const nlohmann::json first = nlohmann::json::parse(a), second = nlohmann::json::parse(b);
      return first.is_number() && second.is_number() ? first.get<double>() < second.get<double>()
                                                     : a < b;
    });
  for (const std::string& name : names)
    if (const auto values = seen.find(name);
        values != seen.end() && values->second.size() > 1 && name != x && name != by) {
      others.push_back(withValues(name, values->second));
      data.pooled.emplace_back(name, values->second);
    }
  if (!others.empty() && !query.pool) {
    std::string list;
    for (std::size_t i = 0; i < others.size(); ++i)
      list += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
    const std::string& one = data.pooled.front().first;
    error = "the runs vary " + list + " besides " + x + (by.empty() ? "" : " and " + by) + ": " +
            (by.empty() ? "draw a line per value with --by " + one + ", " : std::string()) +
            "keep one value with --where " + one + "=" + data.pooled.front().second.front() +
            ", or pool them with --pool";
    return false;
  }
  for (const auto& [byValue, points] : groups) {
    SweepLine& line = data.lines.emplace_back(SweepLine{byValue, {}});
    for (const auto& [xValue, replicates] : points) {
      line.points.push_back(replicates.point(xValue, query.spread));
      const std::size_t n = replicates.values.size();
      data.fewestReplicates = data.fewestReplicates == 0 ? n : std::min(data.fewestReplicates, n);
      data.mostReplicates = std::max(data.mostReplicates, n);
    }
  }
  for (std::string_view name : runParameterNames())
    if (const auto value = numberField(shared, name)) data.fixed.emplace_back(name, *value);
  if (data.runs == 0) {
    error = "'" + path + "' holds no run with a summary and a value of '" + y + "'";
    return false;
  }
  return true;
}
