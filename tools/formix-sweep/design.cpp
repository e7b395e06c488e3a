#include "tools/formix-sweep/design.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "kernel/dsrg.h"
#include "tools/common/run_names.h"
#include "tools/formix-run/fnv1a.h"
#include "tools/formix-run/run_parameters.h"
#include "tools/formix-sweep/csv.h"

namespace {

constexpr std::uint64_t maxReplicates = 1000000000;
// Far beyond what anyone runs, and every count below it adds without overflow.
constexpr std::uint64_t maxRuns = std::uint64_t{1} << 62;

std::string knownColumns() {
  std::string text;
  for (const char* name : runParameterNames) text += std::string(name) + ", ";
  return text + "seed, replicates";
}

// The parser's message without the option's dashes: "ants: '40000' is not ...".
std::string withoutDashes(const std::string& message) {
  return message.rfind("--", 0) == 0 ? message.substr(2) : message;
}

bool multiply(std::uint64_t& total, std::uint64_t factor, std::string& error) {
  if (factor != 0 && total > maxRuns / factor) {
    error = "the design has more than 2^62 runs";
    return false;
  }
  total *= factor;
  return true;
}

}  // namespace

bool canonicalValue(const std::string& name, const std::string& text, std::string& value,
                    std::string& error) {
  if (name == "replicates") {
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    const std::uint64_t count = digits && text.size() <= 10 ? std::stoull(text) : 0;
    if (count < 1 || count > maxReplicates) {
      error = "replicates: '" + text + "' is not an integer from 1 to 1000000000";
      return false;
    }
    value = std::to_string(count);
    return true;
  }
  const std::string option = "--" + name;
  const char* argv[] = {"formix-run", option.c_str(), text.c_str()};
  const ParsedOptions parsed = parseRunOptions(3, argv);
  if (!parsed.error.empty()) {
    error = withoutDashes(parsed.error);
    return false;
  }
  value = name == "seed" ? std::to_string(*parsed.options.seed)
                         : parameterValues(parsed.options)[name].dump();
  return true;
}

std::vector<std::string> DesignRun::arguments() const {
  std::vector<std::string> words;
  for (const auto& [name, value] : settings) {
    words.push_back("--" + name);
    words.push_back(value);
  }
  if (seed) {
    words.emplace_back("--seed");
    words.push_back(std::to_string(*seed));
  }
  return words;
}

std::uint64_t Design::derivedSeed(std::uint64_t base, std::uint64_t index) {
  return splitMix64(splitMix64(base) + index) >> 1;
}

bool Design::checkColumn(const std::string& name, std::string& error) {
  if (!isRunParameter(name) && name != "seed" && name != "replicates") {
    error = "unknown column '" + name + "' (known: " + knownColumns() + ")";
    return false;
  }
  return true;
}

bool Design::takeDefaults(const DesignDefaults& defaults, std::string& error) {
  for (const auto& [name, text] : defaults.fixed) {
    std::string value;
    if (!canonicalValue(name, text, value, error)) return false;
    fixed_.emplace_back(name, value);
  }
  baseSeed_ = defaults.seed;
  return true;
}

std::optional<Design> Design::fromCsv(const std::string& path, const DesignDefaults& defaults,
                                      std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot read the design";
    return std::nullopt;
  }
  Design design;
  if (!design.takeDefaults(defaults, error)) return std::nullopt;
  CsvReader reader(in);
  std::vector<std::string> header;
  const auto where = [&] { return path + " line " + std::to_string(reader.lineNumber()) + ": "; };
  if (!reader.next(header, error)) {
    error = error.empty() ? path + ": the design is empty" : where() + error;
    return std::nullopt;
  }
  std::optional<std::size_t> replicatesColumn;
  std::vector<std::string> names;
  for (const std::string& name : header) {
    if (design.checkColumn(name, error) &&
        std::find(names.begin(), names.end(), name) != names.end())
      error = "column '" + name + "' is given twice";
    if (!error.empty()) {
      error = where() + error;
      return std::nullopt;
    }
    names.push_back(name);
    if (name == "replicates")
      replicatesColumn = names.size() - 1;
    else
      design.columns_.push_back(name);
  }
  std::vector<std::string> fields;
  std::uint64_t runs = 0;
  while (reader.next(fields, error)) {
    if (fields.size() == 1 && fields[0].empty()) continue;  // a blank line
    if (fields.size() != header.size()) {
      error = where() + std::to_string(fields.size()) + " values for " +
              std::to_string(header.size()) + " columns";
      return std::nullopt;
    }
    Combination row;
    row.replicates = defaults.replicates.value_or(1);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i].empty()) {
        if (i != replicatesColumn) row.values.emplace_back();
        continue;
      }
      std::string value;
      if (!canonicalValue(header[i], fields[i], value, error)) {
        error = where() + error;
        return std::nullopt;
      }
      if (i == replicatesColumn)
        row.replicates = std::stoull(value);
      else
        row.values.push_back(value);
    }
    design.firstRun_.push_back(runs);
    runs += row.replicates;
    if (runs > maxRuns) {
      error = path + ": the design has more than 2^62 runs";
      return std::nullopt;
    }
    design.rows_.push_back(std::move(row));
  }
  if (!error.empty()) {
    error = where() + error;
    return std::nullopt;
  }
  design.size_ = runs;
  if (runs == 0) {
    error = path + ": the design has no runs";
    return std::nullopt;
  }
  return design;
}

std::optional<Design> Design::fromGrid(const std::vector<Setting>& vary,
                                       const DesignDefaults& defaults, std::string& error) {
  Design design;
  if (!design.takeDefaults(defaults, error)) return std::nullopt;
  std::uint64_t combinations = 1;
  for (const auto& [name, list] : vary) {
    if (name == "replicates") {
      error = "--vary replicates: give --replicates R instead";
      return std::nullopt;
    }
    const std::string& column = name;  // a lambda may not name a structured binding in clang 14
    const bool fixed = std::any_of(defaults.fixed.begin(), defaults.fixed.end(),
                                   [&](const Setting& setting) { return setting.first == column; });
    if (design.checkColumn(name, error) &&
        (fixed ||
         std::find(design.columns_.begin(), design.columns_.end(), name) != design.columns_.end()))
      error = name + " is given twice";
    if (!error.empty()) {
      error = "--vary " + error;
      return std::nullopt;
    }
    std::vector<std::string> values;
    std::string value;
    for (const std::string& text : splitList(list)) {
      if (!canonicalValue(name, text, value, error)) {
        error = "--vary " + error;
        return std::nullopt;
      }
      values.push_back(value);
    }
    if (values.empty()) {
      error = "--vary " + name + ": no values";
      return std::nullopt;
    }
    if (!multiply(combinations, values.size(), error)) return std::nullopt;
    design.columns_.push_back(name);
    design.axes_.push_back(std::move(values));
  }
  design.combinations_ = combinations;
  design.gridReplicates_ = defaults.replicates.value_or(1);
  std::uint64_t runs = combinations;
  if (!multiply(runs, design.gridReplicates_, error)) return std::nullopt;
  design.size_ = runs;
  if (runs == 0) {
    error = "the design has no runs";
    return std::nullopt;
  }
  return design;
}

Design::Combination Design::combinationOf(std::uint64_t index) const {
  if (!rows_.empty()) {
    const auto after = std::upper_bound(firstRun_.begin(), firstRun_.end(), index);
    return rows_[static_cast<std::size_t>(after - firstRun_.begin() - 1)];
  }
  Combination combination;
  combination.replicates = gridReplicates_;
  combination.values.resize(axes_.size());
  std::uint64_t number = index / gridReplicates_;
  for (std::size_t axis = axes_.size(); axis-- > 0;) {
    combination.values[axis] = axes_[axis][number % axes_[axis].size()];
    number /= axes_[axis].size();
  }
  return combination;
}

DesignRun Design::run(std::uint64_t index) const {
  const Combination combination = combinationOf(index);
  DesignRun run;
  run.index = index;
  std::optional<std::uint64_t> explicitSeed;
  for (const char* name : runParameterNames) {
    std::string value;
    for (const auto& [fixedName, fixedValue] : fixed_)
      if (fixedName == name) value = fixedValue;
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (columns_[i] == name && !combination.values[i].empty()) value = combination.values[i];
    if (!value.empty()) run.settings.emplace_back(name, value);
  }
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i] == "seed" && !combination.values[i].empty())
      explicitSeed = std::stoull(combination.values[i]);
  // A seed given for a single run is used as it is; replicates, or a base
  // seed, give every run a seed of its own.
  if (explicitSeed && combination.replicates == 1)
    run.seed = explicitSeed;
  else if (explicitSeed || baseSeed_ || combination.replicates > 1)
    run.seed = derivedSeed(explicitSeed.value_or(baseSeed_.value_or(0)), index);
  std::string identity;
  for (const std::string& word : run.arguments()) identity += word + ' ';
  run.id = hexDigits(fnv1a64(identity));
  return run;
}
