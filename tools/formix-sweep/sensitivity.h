// Sensitivity of a model's output to its inputs, estimated from the runs of a
// sampled design: Sobol' first-order and total indices by Jansen's estimators
// on Saltelli's points, and Morris' elementary effects on his trajectories,
// each with a bootstrap 95 % interval (percentiles of the estimates over
// resamples of the base rows or trajectories). Values are the model's outputs
// at the points, in the order sample_points makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/formix-sweep/sample_points.h"

struct Estimate {
  double value = 0;
  double low = 0, high = 0;  // the bootstrap 95 % interval
};

struct SobolIndices {
  std::vector<Estimate> first, total;  // by input
};

// `rows` holds one vector per base row j: f(A_j), f(B_j), f(AB_1j)..f(AB_kj).
// Indices are NaN when the output does not vary.
[[nodiscard]] SobolIndices sobolIndices(const std::vector<std::vector<double>>& rows,
                                        std::size_t resamples, std::uint64_t seed);

struct MorrisEffects {
  std::vector<double> mean;        // mu: the mean elementary effect, by input
  std::vector<Estimate> meanSize;  // mu*: the mean of their sizes
  std::vector<double> deviation;   // sigma: their sample standard deviation
};

// `points` and `values` hold one vector per trajectory: its k + 1 unit points
// and the outputs there. An effect is the change of the output over the step
// of the one input that changed, on the unit scale.
[[nodiscard]] MorrisEffects morrisEffects(const std::vector<std::vector<UnitPoint>>& points,
                                          const std::vector<std::vector<double>>& values,
                                          std::size_t resamples, std::uint64_t seed);
