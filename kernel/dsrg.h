// DSRandomGenerator: one pseudo-random sequence; the method chosen at
// construction decides the algorithm.
//   0: linear congruential modulo 65536, results in [0, 1]
//   1: fractional part of (state + pi)^5, results in [0, 1)
//   4: the C library's rand(), seeded from the clock, results in [0, 1]
// Methods 0 and 1 restart from a fixed seed on every reset. Method 2 and any
// other number are invalid.
#pragma once

#include <cstdint>

#include "classlib/object.h"

inline constexpr classlib::ClassType classDSRandomGenerator = 2345;

class DSRandomGenerator : public classlib::Object {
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
