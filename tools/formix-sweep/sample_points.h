// Points in the unit cube [0, 1]^k for designs that sample a parameter space:
// a Latin hypercube, Saltelli's scheme for Sobol' indices on the Sobol'
// sequence, and Morris' trajectories for elementary effects. Chance comes from
// a seed alone, so the same design gives the same points everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

using UnitPoint = std::vector<double>;

// n points whose every coordinate takes each of the n strata [i/n, (i+1)/n) once.
[[nodiscard]] std::vector<UnitPoint> latinHypercube(std::size_t n, std::size_t k,
                                                    std::uint64_t seed);

// For each of n base rows j, with A_j and B_j the two halves of point 2^m + j
// of the 2k-dimensional Sobol' sequence (2^m the least power of two not below
// n, at least 2): A_j, B_j, then A_j with coordinate i taken from B_j for
// i = 1..k. n (k + 2) points; k at most 16.
[[nodiscard]] std::vector<UnitPoint> saltelliPoints(std::size_t n, std::size_t k);

inline constexpr std::size_t morrisLevels = 4;
// The step of a trajectory: levels / (2 (levels - 1)), 2/3 for 4 levels.
[[nodiscard]] double morrisDelta();

// r trajectories of k + 1 points on the grid of morrisLevels levels: each
// step moves one coordinate, in an order and a direction drawn at random, by
// morrisDelta().
[[nodiscard]] std::vector<UnitPoint> morrisTrajectories(std::size_t r, std::size_t k,
                                                        std::uint64_t seed);

// Uniform numbers in [0, 1) and whole numbers below a bound from a counter and
// a seed: SplitMix64 of the two, so every draw is a function of its position.
class SeededDraws {
 public:
  explicit SeededDraws(std::uint64_t seed);
  [[nodiscard]] double uniform();
  [[nodiscard]] std::size_t below(std::size_t bound);

 private:
  std::uint64_t key_;
  std::uint64_t counter_ = 0;
};
