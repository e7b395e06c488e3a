// The views' one conversion of reals to 16-bit pixels and degrees: truncation
// toward zero, keeping the low 16 bits.
#pragma once

#include <cstdint>

[[nodiscard]] inline std::int16_t truncatedToInt16(double value) {
  return static_cast<std::int16_t>(static_cast<int>(value));
}
