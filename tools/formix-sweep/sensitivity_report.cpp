/*
 * Reduces a folder's rows to one mean per design point, gathers the points into base rows or
 * trajectories, and hands the complete groups to sobolIndices() or morrisEffects(). The grouping
 * goes by position alone, so it relies on the unit points standing in the order the sampler made
 * them. The estimates fill a SensitivityReport, whose cells() lays them out as a table for CSV or
 * for reading.
 */
#include "tools/formix-sweep/sensitivity_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/common/exact_number.h"
#include "tools/common/run_names.h"
#include "tools/formix-sweep/sensitivity.h"
#include "tools/formix-sweep/sweep_folder.h"

namespace {

// The interval's ends are at 2.5 % and 97.5 %, so about 25 of the 1000 estimates lie beyond each.
constexpr std::size_t resamples = 1000;

// The states of the ants are nested under "ants_by_state", other measures lie at the top of the
// summary. A missing or non-numeric entry gives no value rather than an error, so the caller can
// skip that run.
std::optional<double> measureOf(const Row& summary, const std::string& name) {
  const bool state =
      std::find(antStateNames.begin(), antStateNames.end(), name) != antStateNames.end();
  const Row& holder = state ? summary.value("ants_by_state", Row()) : summary;
  if (!holder.is_object() || !holder.contains(name) || !holder[name].is_number())
    return std::nullopt;
  return holder[name].get<double>();
}

// NaN becomes an empty cell in CSV and a dash in text. Text keeps four significant digits, so
// 12.3456 shows as 12.35.
std::string number(double value, bool csv) {
  if (std::isnan(value)) return csv ? "" : "-";
  if (csv) return shortestText(value);
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

}  // namespace

bool isSummaryMeasure(const std::string& name) {
  return std::find(summaryMeasureNames.begin(), summaryMeasureNames.end(), name) !=
             summaryMeasureNames.end() ||
         std::find(antStateNames.begin(), antStateNames.end(), name) != antStateNames.end();
}

// Line i pairs parameters[i] with values[i], so the two lists must be equally long, and each line
// of values one shorter than the header.
std::vector<std::vector<std::string>> SensitivityReport::cells(bool csv) const {
  std::vector<std::vector<std::string>> cells = {header};
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    std::vector<std::string> line = {parameters[i]};
    for (const double value : values[i]) line.push_back(number(value, csv));
    cells.push_back(std::move(line));
  }
  return cells;
}

bool sensitivityReport(const SweepDesign& design, const std::vector<Row>& rows,
                       const std::string& measure, SensitivityReport& report, std::string& error) {
  // A Latin hypercube has no base rows or trajectories to compare within, so neither method
  // applies to it.
  const std::optional<SamplePlan>& sample = design.latest().sample();
  if (!sample || sample->method == SampleMethod::lhs) {
    error = "--sensitivity: the folder's design is no sobol or morris sample";
    return false;
  }
  const std::vector<UnitPoint>& points = design.latest().unitPoints();
  // Each point's mean over its replicates with a value.
  std::vector<double> sums(points.size(), 0.0);
  std::vector<std::size_t> counts(points.size(), 0);
  for (const Row& row : rows) {
    const auto index = row["index"].get<std::uint64_t>();
    if (index >= design.size() || !succeeded(row)) continue;
    const auto value = measureOf(row["summary"], measure);
    if (!value) continue;
    // Replicates of one parameter combination share this place, so their values add up in one sum
    // and are averaged below.
    const auto point = static_cast<std::size_t>(design.placeOf(index).combination);
    sums[point] += *value;
    ++counts[point];
  }
  const std::size_t k = sample->ranges.size();
  // With 3 parameters a Sobol' base row is 5 points and a Morris trajectory 4.
  const std::size_t group = sample->method == SampleMethod::sobol ? k + 2 : k + 1;
  const std::size_t groups = points.size() / group;
  std::vector<std::vector<double>> values;
  std::vector<std::vector<UnitPoint>> trajectories;
  for (std::size_t g = 0; g < groups; ++g) {
    std::vector<double> means;
    // The loop stops at the first point without a value, so `means` ends short and the whole group
    // is dropped. `values` and `trajectories` grow only together, which keeps their entries
    // paired.
    for (std::size_t p = g * group; p < (g + 1) * group && counts[p] > 0; ++p)
      means.push_back(sums[p] / static_cast<double>(counts[p]));
    if (means.size() < group) continue;
    values.push_back(std::move(means));
    trajectories.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(g * group),
                              points.begin() + static_cast<std::ptrdiff_t>((g + 1) * group));
  }
  const bool sobol = sample->method == SampleMethod::sobol;
  const std::string unit = sobol ? "base row" : "trajectory";
  const std::string units = sobol ? "base rows" : "trajectories";
  if (values.empty()) {
    error = "--sensitivity " + measure + ": no " + unit + " has a value of " + measure +
            " at every point";
    return false;
  }
  // The design's own seed, or 0 without one, makes a repeated report show the same intervals.
  const std::uint64_t seed = design.latest().baseSeed().value_or(0);
  // Cleared only after the checks have passed: on failure the caller's report stays as it was, and
  // on success no old lines remain under the new ones.
  report = {};
  if (sobol) {
    const SobolIndices indices = sobolIndices(values, resamples, seed);
    report.header = {"parameter", "first",     "first_low", "first_high",
                     "total",     "total_low", "total_high"};
    for (std::size_t i = 0; i < k; ++i) {
      const Estimate &s = indices.first[i], &t = indices.total[i];
      report.values.push_back({s.value, s.low, s.high, t.value, t.low, t.high});
    }
  } else {
    const MorrisEffects effects = morrisEffects(trajectories, values, resamples, seed);
    report.header = {"parameter", "mu", "mu_star", "mu_star_low", "mu_star_high", "sigma"};
    for (std::size_t i = 0; i < k; ++i) {
      const Estimate& star = effects.meanSize[i];
      report.values.push_back(
          {effects.mean[i], star.value, star.low, star.high, effects.deviation[i]});
    }
  }
  // The ranges stand in the order of the points' coordinates, so name i belongs to line i of the
  // values.
  for (const SampleRange& range : sample->ranges) report.parameters.push_back(range.name);
  report.note = std::string(sobol ? "Sobol' indices" : "Morris' elementary effects") + " of " +
                measure + " from " + std::to_string(values.size()) + " of " +
                counted(groups, unit, units) +
                (values.size() < groups ? " (the others lack a value)" : "") + ", " +
                std::to_string(resamples) + " bootstrap resamples for the 95 % intervals";
  return true;
}
