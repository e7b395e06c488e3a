#include "tools/formix-plot/run_summary.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tools/formix-plot/input_file.h"
#include "tools/formix-plot/json_fields.h"

namespace fs = std::filesystem;

namespace {

bool readJson(const fs::path& path, nlohmann::json& value, std::string& error) {
  if (!isReadableFile(path.string(), error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path.string() + "'";
    return false;
  }
  value = nlohmann::json::parse(in, nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    error = "'" + path.string() + "' is not a JSON object";
    return false;
  }
  return true;
}

// A results row carries the summary in its "summary" field.
bool asSummary(nlohmann::json value, const std::string& source,
               std::optional<nlohmann::json>& summary, std::string& error) {
  if (value.contains("summary")) value = value["summary"];
  if (!value.is_object() || !value.contains("parameters") || !value["parameters"].is_object()) {
    error = "'" + source + "' holds no run summary (formix-run --summary json)";
    return false;
  }
  summary = std::move(value);
  return true;
}

// N of "run-N.csv", the name formix-sweep gives run N's series.
std::optional<long long> sweepRunIndex(std::string_view name) {
  constexpr std::string_view prefix = "run-", suffix = ".csv";
  if (name.size() <= prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix)
    return std::nullopt;
  const std::string_view digits =
      name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  long long index = -1;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (failure != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
    return std::nullopt;
  return index;
}

// Row `index` of a sweep's results.jsonl, when there is one.
bool sweepRow(const fs::path& results, long long index, std::optional<nlohmann::json>& row) {
  std::string unreadable;
  if (!isReadableFile(results.string(), unreadable)) return false;
  std::ifstream in(results, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
    const nlohmann::json* field = fieldOf(value, "index");
    if (field && field->is_number_integer() && field->get<long long>() == index) {
      row = std::move(value);
      return true;
    }
  }
  return false;
}

std::string real(const nlohmann::json& parameters, const char* name) {
  const auto value = numberField(parameters, name);
  return value ? shortNumber(*value) : "?";
}

std::string count(const nlohmann::json& parameters, const char* name, const char* unit) {
  return real(parameters, name) + " " + unit;
}

}  // namespace

bool findRunSummary(const std::string& seriesPath, const std::string& named,
                    std::optional<nlohmann::json>& summary, std::string& error) {
  summary.reset();
  nlohmann::json value;
  if (!named.empty())
    return readJson(named, value, error) && asSummary(std::move(value), named, summary, error);
  const fs::path series(seriesPath);
  fs::path beside = series;
  beside.replace_extension(".json");
  std::error_code none;
  if (fs::exists(fs::symlink_status(beside, none)))
    return readJson(beside, value, error) &&
           asSummary(std::move(value), beside.string(), summary, error);
  const fs::path folder = series.parent_path();
  const auto index = sweepRunIndex(series.filename().string());
  if (folder.filename() == "series" && index) {
    const fs::path results = folder.parent_path() / "results.jsonl";
    std::optional<nlohmann::json> row;
    const nlohmann::json* inside = nullptr;
    if (sweepRow(results, *index, row) && (inside = fieldOf(*row, "summary")) &&
        inside->is_object())
      return asSummary(std::move(*row), results.string(), summary, error);
  }
  return true;
}

std::optional<long long> sweepBaseSeed(const std::string& resultsPath) {
  nlohmann::json design;
  std::string unreadable;
  const fs::path beside = fs::path(resultsPath).parent_path() / "design.json";
  std::error_code none;
  if (!fs::exists(beside, none) || !readJson(beside, design, unreadable)) return std::nullopt;
  const nlohmann::json* designs = fieldOf(design, "designs");
  if (!designs || !designs->is_array() || designs->empty()) return std::nullopt;
  std::optional<long long> seed;
  for (const nlohmann::json& one : *designs) {
    const nlohmann::json* mine = fieldOf(one, "seed");
    if (!mine || !mine->is_number_integer() || (seed && *seed != mine->get<long long>()))
      return std::nullopt;
    seed = mine->get<long long>();
  }
  return seed;
}

std::string shortNumber(double value) {
  char text[32];
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);  // counts whole, never as 2e+04
  else
    std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

std::string describeColony(const nlohmann::json& summary) {
  static const nlohmann::json none = nlohmann::json::object();
  const nlohmann::json* parameters = fieldOf(summary, "parameters");
  const nlohmann::json& p = parameters ? *parameters : none;
  std::string text = count(p, "ants", "ants") + ", " + count(p, "good", "good") + " and " +
                     count(p, "bad", "bad food items");
  const nlohmann::json* seed = fieldOf(summary, "seed");
  if (seed && seed->is_number_integer())
    text += ", seed " + seed->dump();
  else
    text += ", unseeded";
  return text;
}

std::string describeAnts(const nlohmann::json& p) {
  return "start delay " + real(p, "delay") + " s, smell radius " + real(p, "bad-smell") +
         " bad / " + real(p, "good-smell") + " good, largest turn " + real(p, "max-turn") +
         " rad, walk width " + real(p, "walk-width") + ", turn chance " + real(p, "turn-chance") +
         ", search " + real(p, "search");
}
