// DSRandomGenerator: one pseudo-random sequence; the method chosen at
// construction decides the algorithm.
//   0: linear congruential modulo 65536, results in [0, 1]
//   1: fractional part of (state + pi)^5, results in [0, 1)
//   4: the C library's rand(), seeded from the clock, results in [0, 1]
// Methods 0 and 1 restart from a fixed seed on every reset. Method 2 and any
// other number are invalid.
//
// A run given a seed moves the restart point of method 1 (see methodOneStart);
// without one every sequence restarts where it always has.
#pragma once

#include <cstdint>

#include "platform/classlib/object.h"

inline constexpr classlib::ClassType classDSRandomGenerator = 2345;

class DSRandomGenerator final : public classlib::Object {
 public:
  explicit DSRandomGenerator(std::int16_t aMethod);

  [[nodiscard]] classlib::ClassType isA() const override { return classDSRandomGenerator; }
  [[nodiscard]] const char* className() const override { return "DSRandomGenerator"; }
  [[nodiscard]] classlib::HashValue hash() const override { return 0; }
  [[nodiscard]] bool equals(const classlib::Object&) const override { return false; }
  void print(std::ostream&) const override {}

  virtual void reset();
  virtual double next();
  // low + next() * (high - low)
  virtual double uniform(double low, double high);
  // next() < p
  virtual bool chance(double p);

  std::int16_t method;
  double state = 0.0;
};

// The state method 1 restarts from: 0.5 unless a run was given a seed.
extern double methodOneStart;

// SplitMix64's step: adds the golden gamma, then mixes all 64 bits.
[[nodiscard]] std::uint64_t splitMix64(std::uint64_t z);

// The restart state of method 1 for `seed`: the top 52 bits k of the
// SplitMix64 finaliser of `seed`, as (2k + 1) / 2^53. That is exact, lies
// strictly between 0 and 1 and is never 0.5, the unseeded start.
[[nodiscard]] double methodOneStartFor(std::uint64_t seed);
