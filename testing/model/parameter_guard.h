#pragma once

#include <array>
#include <cstdint>

#include "antmodel/model_parameters.h"

namespace test_support {

// The model's program-wide state as it was when the guard was made, given back
// at the end of its scope: the parameters of the colony and its ants, and
// the ants' shared random generator with the point that its resets go back to.
// A test that changes any of them leaves them to the next as it found them.
class ParameterGuard {
 public:
  ParameterGuard();
  ~ParameterGuard();
  ParameterGuard(const ParameterGuard&) = delete;
  ParameterGuard& operator=(const ParameterGuard&) = delete;

 private:
  std::array<double, modelParameterCount> parameters_;
  std::int16_t randomMethod_;
  double randomState_, randomStart_;
};

}  // namespace test_support
