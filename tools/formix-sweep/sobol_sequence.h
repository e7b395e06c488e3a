// The Sobol' sequence, a low-discrepancy sequence of points in the unit cube,
// with the direction numbers of Joe and Kuo (2008) in up to 32 dimensions:
// every block of 2^m points from the start puts one point into each of 2^m
// equal intervals of every single dimension.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class SobolSequence {
 public:
  static constexpr std::size_t maxDimensions = 32;

  explicit SobolSequence(std::size_t dimensions);  // 1 to maxDimensions

  // The next point, from the first, all zeros, on; up to 2^32 points.
  const std::vector<double>& next();

 private:
  static constexpr int bits = 32;

  std::vector<std::array<std::uint32_t, bits>> directions_;  // by dimension, scaled by 2^32
  std::vector<std::uint32_t> state_;
  std::vector<double> point_;
  std::uint64_t index_ = 0;
};
