// A design as JSON and back: what a sweep's folder keeps of the designs it ran.
#include "tools/formix-sweep/design.h"

using Json = nlohmann::ordered_json;

namespace {

// An empty array passes too, because all_of holds when there are no items. Where a length matters,
// as for a fixed pair or a table row, the reader tests it separately.
bool isTextList(const Json& value) {
  return value.is_array() &&
         std::all_of(value.begin(), value.end(), [](const Json& item) { return item.is_string(); });
}

// Inverts sampleMethodName by trying each listed method, so the names are spelled in one place. A
// method absent from this list could be written by description() but not read back.
std::optional<SampleMethod> methodNamed(const std::string& name) {
  for (const SampleMethod method : {SampleMethod::lhs, SampleMethod::sobol, SampleMethod::morris})
    if (name == sampleMethodName(method)) return method;
  return std::nullopt;
}

// The fixed values, seed and flag of a description; false when one is malformed.
bool defaultsOf(const Json& text, DesignDefaults& defaults) {
  // A key that is absent reads as null, which is no array, so a description without "fixed" is
  // refused; one with no fixed values must hold an empty array.
  const Json& fixed = text.value("fixed", Json());
  if (!fixed.is_array()) return false;
  for (const Json& setting : fixed) {
    if (!isTextList(setting) || setting.size() != 2) return false;
    defaults.fixed.emplace_back(setting[0].get<std::string>(), setting[1].get<std::string>());
  }
  // Null and absent both mean that no base seed was given, and defaults.seed stays unset. A
  // negative or fractional number is malformed, since only a non-negative integer parses as
  // unsigned.
  const Json& seed = text.value("seed", Json());
  if (!seed.is_null() && !seed.is_number_unsigned()) return false;
  if (seed.is_number_unsigned()) defaults.seed = seed.get<std::uint64_t>();
  // A table's description has no replicates at this level, as each of its rows carries its own, so
  // the absent key counts as 1. A zero that is written out is refused.
  const Json replicates = text.value("replicates", Json(std::uint64_t{1}));
  if (!replicates.is_number_unsigned() || replicates.get<std::uint64_t>() == 0) return false;
  defaults.replicates = replicates.get<std::uint64_t>();
  defaults.untilClear = text.value("until-clear", false);
  return true;
}

}  // namespace

// Writes the keys that fromDescription reads, so the two must change together. A grid is kept as
// its axes and a sample as its plan, not as the rows made from them; only a table lists its rows.
Json Design::description() const {
  Json fixed = Json::array();
  for (const auto& [name, value] : fixed_) fixed.push_back({name, value});
  Json text = {{"kind", kind_ == Kind::grid ? "grid" : kind_ == Kind::sample ? "sample" : "table"}};
  if (kind_ == Kind::grid) {
    Json axes = Json::array();
    for (std::size_t i = 0; i < axes_.size(); ++i)
      axes.push_back({{"name", columns_[i]}, {"values", axes_[i]}});
    text["axes"] = axes;
    text["replicates"] = gridReplicates_;
  } else if (kind_ == Kind::sample) {
    Json ranges = Json::array();
    for (const SampleRange& range : sample_->ranges)
      ranges.push_back(
          {{"name", range.name}, {"low", range.low}, {"high", range.high}, {"whole", range.whole}});
    text["sample"] = {{"method", sampleMethodName(sample_->method)},
                      {"count", sample_->count},
                      {"ranges", ranges}};
    // One number stands for the whole sample, taken from the first row, so a sampled design must
    // have at least one row here.
    text["replicates"] = rows_.front().replicates;
  } else {
    Json rows = Json::array();
    for (const Combination& row : rows_)
      rows.push_back({{"values", row.values}, {"replicates", row.replicates}});
    text["columns"] = columns_;
    text["rows"] = rows;
  }
  text["fixed"] = fixed;
  text["seed"] = baseSeed_ ? Json(*baseSeed_) : Json();
  text["until-clear"] = untilClear_;
  return text;
}

bool Design::fromDescription(const Json& text, Design& design, std::string& error) {
  // The reason is set ahead of the checks, so that each early return below already carries it. It
  // is cleared before fromGrid or fromSample, which give their own.
  error = "not a design";
  DesignDefaults defaults;
  if (!text.is_object() || !defaultsOf(text, defaults)) return false;
  error.clear();
  const std::string kind = text.value("kind", "");
  if (kind == "grid") {
    const Json& axes = text.value("axes", Json());
    error = "not a design";
    if (!axes.is_array()) return false;
    std::vector<Setting> vary;
    for (const Json& axis : axes) {
      if (!axis.is_object() || !axis.value("name", Json()).is_string() ||
          !isTextList(axis.value("values", Json())))
        return false;
      // fromGrid takes an axis as one comma-separated text, as --vary gives it, so the values "1",
      // "2" and "5" are joined to "1,2,5" here.
      std::string list;
      for (const Json& value : axis["values"])
        list += (list.empty() ? "" : ",") + value.get<std::string>();
      vary.emplace_back(axis["name"].get<std::string>(), list);
    }
    error.clear();
    return fromGrid(vary, defaults, design, error);
  }
  if (kind == "sample") {
    const Json& sample = text.value("sample", Json());
    error = "not a design";
    if (!sample.is_object() || !sample.value("count", Json()).is_number_unsigned() ||
        !sample.value("ranges", Json()).is_array())
      return false;
    // The plan is filled only after the count and the ranges have the right types; each range is
    // checked in turn below. "whole" may be absent and is then false.
    SamplePlan plan;
    const auto method = methodNamed(sample.value("method", ""));
    if (!method) return false;
    plan.method = *method;
    plan.count = sample["count"].get<std::uint64_t>();
    for (const Json& range : sample["ranges"]) {
      if (!range.is_object() || !range.value("name", Json()).is_string() ||
          !range.value("low", Json()).is_number() || !range.value("high", Json()).is_number())
        return false;
      plan.ranges.push_back({range["name"].get<std::string>(), range["low"].get<double>(),
                             range["high"].get<double>(), range.value("whole", false)});
    }
    error.clear();
    return fromSample(plan, defaults, design, error);
  }
  error = "not a design";
  if (kind != "table" || !isTextList(text.value("columns", Json())) ||
      !text.value("rows", Json()).is_array())
    return false;
  // The table is built aside and moved into `design` at the end, so a bad row halfway leaves the
  // caller's design as it was. Reasons from takeDefaults and addRow stay in `failure`; the caller
  // reads "not a design".
  Design made;
  std::string failure;
  if (!made.takeDefaults(defaults, failure)) return false;
  made.columns_ = text["columns"].get<std::vector<std::string>>();
  for (const Json& row : text["rows"]) {
    // Each row needs one value per column: with columns ["a","b"], a row of values ["1"] is
    // refused.
    if (!row.is_object() || !isTextList(row.value("values", Json())) ||
        row["values"].size() != made.columns_.size() ||
        !row.value("replicates", Json()).is_number_unsigned())
      return false;
    if (!made.addRow(
            {row["values"].get<std::vector<std::string>>(), row["replicates"].get<std::uint64_t>()},
            failure))
      return false;
  }
  // A table without any runs is no design, even when all its parts are well formed.
  if (made.size_ == 0) return false;
  error.clear();
  design = std::move(made);
  return true;
}
