#pragma once

#include <array>
#include <cstddef>

#include "platform/dos/dosassert.h"

namespace magcard {

// A fixed-size array indexed from 1 to N, as the program's buffers are. Every
// access is checked, also in release builds: an index outside the buffer is a
// fault of the program, and the assertion routine ends it at once instead of
// letting it touch other memory.
template <typename T, int N>
class OneBasedArray {
 public:
  [[nodiscard]] static constexpr int size() { return N; }

  T& operator[](int index) {
    check(index);
    return items_[static_cast<std::size_t>(index - 1)];
  }
  const T& operator[](int index) const {
    check(index);
    return items_[static_cast<std::size_t>(index - 1)];
  }
  void fill(const T& value) { items_.fill(value); }

 private:
  static void check(int index) { DOS_ASSERT(index >= 1 && index <= N); }
  std::array<T, static_cast<std::size_t>(N)> items_{};
};

}  // namespace magcard
