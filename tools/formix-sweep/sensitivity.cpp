/*
 * Turns a model's outputs at sampled points into sensitivity figures with bootstrap intervals.
 * Both public functions estimate once over all base rows or trajectories, then again over
 * resamples drawn with repetition, and interval() reduces the repeated estimates to a low and a
 * high end. Rows and trajectories are drawn whole, never single outputs, because an estimate
 * compares outputs within one of them. The draws come from the seed alone, so equal input gives
 * equal intervals.
 */
#include "tools/formix-sweep/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/common/spread.h"

namespace {

// Indices from the base rows `take` (with repetition for a resample).
void jansen(const std::vector<std::vector<double>>& rows, const std::vector<std::size_t>& take,
            std::vector<double>& first, std::vector<double>& total) {
  // A row is f(A), f(B) and one output per input, so 5 values mean 3 inputs. `rows` and `take`
  // must not be empty, and the rows must be of one length.
  const std::size_t k = rows.front().size() - 2;
  const auto n = static_cast<double>(take.size());
  // The output's variance over the points of A and B together.
  double sum = 0, squares = 0;
  for (const std::size_t j : take) sum += rows[j][0] + rows[j][1];
  const double mean = sum / (2 * n);
  for (const std::size_t j : take)
    squares +=
        (rows[j][0] - mean) * (rows[j][0] - mean) + (rows[j][1] - mean) * (rows[j][1] - mean);
  const double variance = squares / (2 * n - 1);
  first.assign(k, std::numeric_limits<double>::quiet_NaN());
  total.assign(k, std::numeric_limits<double>::quiet_NaN());
  // Written as a negation so that a NaN variance leaves here too. The NaNs assigned above then
  // stand as the result, and interval() drops them.
  if (!(variance > 0)) return;
  for (std::size_t i = 0; i < k; ++i) {
    // f(B) and f(AB_i) share input i alone, f(A) and f(AB_i) all but input i.
    double sharedI = 0, allButI = 0;
    for (const std::size_t j : take) {
      const double b = rows[j][1] - rows[j][2 + i], a = rows[j][0] - rows[j][2 + i];
      sharedI += b * b;
      allButI += a * a;
    }
    // One row with f(A) = 1, f(B) = 3 and f(AB_i) = 3 has mean 2 and variance 2. Then sharedI is 0
    // and first is 1, allButI is 4 and total is 4 / 2 / 2 = 1: input i explains everything.
    first[i] = 1 - sharedI / (2 * n) / variance;
    total[i] = allButI / (2 * n) / variance;
  }
}

// The percentile interval of `samples` (sorted in place), NaNs left out.
void interval(std::vector<double>& samples, Estimate& estimate) {
  // A resample can happen to draw only rows with equal outputs, which gives NaN. NaN has no place
  // in an order, so it must go before the sort.
  samples.erase(
      std::remove_if(samples.begin(), samples.end(), [](double v) { return std::isnan(v); }),
      samples.end());
  if (samples.empty()) {
    estimate.low = estimate.high = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  std::sort(samples.begin(), samples.end());
  const auto at = [&](double q) {
    // Interpolates between neighbours: with 1000 samples q = 0.025 falls at 24.975, almost at
    // samples[25]. The min below keeps `above` in range at the last sample.
    const double place = q * static_cast<double>(samples.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(place));
    const std::size_t above = std::min(below + 1, samples.size() - 1);
    return samples[below] +
           (place - static_cast<double>(below)) * (samples[above] - samples[below]);
  };
  estimate.low = at(0.025);
  estimate.high = at(0.975);
}

// `count` indexes drawn with repetition from 0..count-1.
std::vector<std::size_t> resample(std::size_t count, SeededDraws& draws) {
  std::vector<std::size_t> take(count);
  for (std::size_t& j : take) j = draws.below(count);
  return take;
}

std::vector<std::size_t> everyOne(std::size_t count) {
  std::vector<std::size_t> take(count);
  for (std::size_t j = 0; j < count; ++j) take[j] = j;
  return take;
}

}  // namespace

SobolIndices sobolIndices(const std::vector<std::vector<double>>& rows, std::size_t resamples,
                          std::uint64_t seed) {
  SobolIndices indices;
  if (rows.empty()) return indices;
  const std::size_t k = rows.front().size() - 2;
  std::vector<double> first, total;
  jansen(rows, everyOne(rows.size()), first, total);
  indices.first.resize(k);
  indices.total.resize(k);
  for (std::size_t i = 0; i < k; ++i) {
    indices.first[i].value = first[i];
    indices.total[i].value = total[i];
  }
  SeededDraws draws(seed);
  std::vector<std::vector<double>> firsts(k), totals(k);
  for (std::size_t b = 0; b < resamples; ++b) {
    // One resample serves the first and total indices of all inputs. jansen() overwrites both
    // vectors, which is why the point estimates were copied out before this loop.
    jansen(rows, resample(rows.size(), draws), first, total);
    for (std::size_t i = 0; i < k; ++i) {
      firsts[i].push_back(first[i]);
      totals[i].push_back(total[i]);
    }
  }
  for (std::size_t i = 0; i < k; ++i) {
    interval(firsts[i], indices.first[i]);
    interval(totals[i], indices.total[i]);
  }
  return indices;
}

MorrisEffects morrisEffects(const std::vector<std::vector<UnitPoint>>& points,
                            const std::vector<std::vector<double>>& values, std::size_t resamples,
                            std::uint64_t seed) {
  MorrisEffects effects;
  if (points.empty()) return effects;
  const std::size_t k = points.front().front().size(), r = points.size();
  // effect[t][i]: the elementary effect of input i on trajectory t.
  std::vector<std::vector<double>> effect(r, std::vector<double>(k, 0.0));
  for (std::size_t t = 0; t < r; ++t)
    for (std::size_t step = 0; step < k; ++step)
      for (std::size_t i = 0; i < k; ++i) {
        // A step copies the other coordinates unchanged, so their difference is exactly 0. The
        // sign is kept: an output going from 5 to 3 over a step of -2/3 is an effect of +3.
        const double change = points[t][step + 1][i] - points[t][step][i];
        if (change != 0) effect[t][i] = (values[t][step + 1] - values[t][step]) / change;
      }
  const auto meanSize = [&](const std::vector<std::size_t>& take, std::size_t i) {
    double sum = 0;
    for (const std::size_t t : take) sum += std::fabs(effect[t][i]);
    return sum / static_cast<double>(take.size());
  };
  SeededDraws draws(seed);
  std::vector<std::vector<std::size_t>> takes;
  // Drawn once before the loop over the inputs, so that every input is judged on the same
  // resampled trajectories.
  for (std::size_t b = 0; b < resamples; ++b) takes.push_back(resample(r, draws));
  for (std::size_t i = 0; i < k; ++i) {
    std::vector<double> column;
    for (std::size_t t = 0; t < r; ++t) column.push_back(effect[t][i]);
    const MeanAndDeviation figures = meanAndDeviation(column);
    effects.mean.push_back(figures.mean);
    effects.deviation.push_back(
        figures.deviation.value_or(std::numeric_limits<double>::quiet_NaN()));
    Estimate size{meanSize(everyOne(r), i), 0, 0};
    std::vector<double> sizes;
    for (const auto& take : takes) sizes.push_back(meanSize(take, i));
    interval(sizes, size);
    effects.meanSize.push_back(size);
  }
  return effects;
}
