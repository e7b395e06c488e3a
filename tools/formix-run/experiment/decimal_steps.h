// The times k x T of a series, with T taken as the decimal it is written as:
// for T = 0.1 the third step is 0.3, not the 0.30000000000000004 that
// 3 * 0.1 gives in binary. Each time is the double nearest the exact decimal
// product, so its shortest text is the decimal a user expects.
#pragma once

#include <cstdint>

class DecimalSteps {
 public:
  // `step` > 0, as its shortest text reads.
  explicit DecimalSteps(double step);

  // k x step, the double nearest the decimal product.
  [[nodiscard]] double at(std::uint64_t k) const;

 private:
  std::uint64_t digits_ = 0;  // the step is digits_ x 10^exponent_
  int exponent_ = 0;
};
