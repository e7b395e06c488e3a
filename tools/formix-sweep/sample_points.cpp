#include "tools/formix-sweep/sample_points.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <utility>

#include "kernel/dsrg.h"
#include "tools/formix-sweep/sobol_sequence.h"

SeededDraws::SeededDraws(std::uint64_t seed) : key_(splitMix64(seed ^ 0x5A4D504C45u)) {}

double SeededDraws::uniform() {
  return std::ldexp(static_cast<double>(splitMix64(key_ + counter_++) >> 11), -53);
}

std::size_t SeededDraws::below(std::size_t bound) {
  // bound is far below 2^53: the bias of scaling a 53-bit fraction is nil.
  return std::min(bound - 1, static_cast<std::size_t>(uniform() * static_cast<double>(bound)));
}

std::vector<UnitPoint> latinHypercube(std::size_t n, std::size_t k, std::uint64_t seed) {
  SeededDraws draws(seed);
  std::vector<UnitPoint> points(n, UnitPoint(k));
  std::vector<std::size_t> strata(n);
  for (std::size_t d = 0; d < k; ++d) {
    std::iota(strata.begin(), strata.end(), 0);
    for (std::size_t i = n; i > 1; --i) std::swap(strata[i - 1], strata[draws.below(i)]);
    for (std::size_t i = 0; i < n; ++i)
      points[i][d] = (static_cast<double>(strata[i]) + draws.uniform()) / static_cast<double>(n);
  }
  return points;
}

std::vector<UnitPoint> saltelliPoints(std::size_t n, std::size_t k) {
  assert(2 * k <= SobolSequence::maxDimensions);
  SobolSequence sequence(2 * k);
  // The first points have every coordinate alike (all 0, all 1/2), so that
  // A and B would be the same: the rows begin at the power of two 2^m not
  // below n, where n = 2^m rows are a block as balanced as the first.
  std::size_t skip = 2;
  while (skip < n) skip *= 2;
  for (std::size_t i = 0; i < skip; ++i) (void)sequence.next();
  std::vector<UnitPoint> points;
  points.reserve(n * (k + 2));
  for (std::size_t j = 0; j < n; ++j) {
    const std::vector<double>& both = sequence.next();
    const UnitPoint a(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(k));
    const UnitPoint b(both.begin() + static_cast<std::ptrdiff_t>(k), both.end());
    points.push_back(a);
    points.push_back(b);
    for (std::size_t i = 0; i < k; ++i) {
      UnitPoint mixed = a;
      mixed[i] = b[i];
      points.push_back(std::move(mixed));
    }
  }
  return points;
}

double morrisDelta() {
  return static_cast<double>(morrisLevels) / (2.0 * static_cast<double>(morrisLevels - 1));
}

std::vector<UnitPoint> morrisTrajectories(std::size_t r, std::size_t k, std::uint64_t seed) {
  SeededDraws draws(seed);
  // On the grid of levels 0, 1, ..., levels - 1 a step is levels / 2 of them.
  constexpr std::size_t stride = morrisLevels / 2;
  const auto at = [](std::size_t level) {
    return static_cast<double>(level) / static_cast<double>(morrisLevels - 1);
  };
  std::vector<UnitPoint> points;
  points.reserve(r * (k + 1));
  std::vector<std::size_t> level(k), order(k);
  std::vector<bool> down(k);
  for (std::size_t t = 0; t < r; ++t) {
    // A start on the lower half of the grid, or the upper for a coordinate that steps down.
    for (std::size_t i = 0; i < k; ++i) {
      down[i] = draws.below(2) == 1;
      level[i] = draws.below(stride) + (down[i] ? stride : 0);
    }
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = k; i > 1; --i) std::swap(order[i - 1], order[draws.below(i)]);
    UnitPoint x(k);
    for (std::size_t i = 0; i < k; ++i) x[i] = at(level[i]);
    points.push_back(x);
    for (const std::size_t i : order) {
      level[i] = down[i] ? level[i] - stride : level[i] + stride;
      x[i] = at(level[i]);
      points.push_back(x);
    }
  }
  return points;
}
