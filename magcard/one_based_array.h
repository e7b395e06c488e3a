#pragma once

#include <array>
#include <cstdio>
#include <cstdlib>

namespace magcard {

// A fixed-size array indexed from 1 to N, as the program's buffers are. Every
// access is checked, also in release builds: an index outside the buffer is a
// fault of the program and ends it at once instead of touching other memory.
template <typename T, int N>
class OneBasedArray {
public:
    [[nodiscard]] static constexpr int size() { return N; }

    T& operator[](int index)
    {
        check(index);
        return items_[static_cast<std::size_t>(index - 1)];
    }
    const T& operator[](int index) const
    {
        check(index);
        return items_[static_cast<std::size_t>(index - 1)];
    }
    void fill(const T& value) { items_.fill(value); }

private:
    static void check(int index)
    {
        if (index >= 1 && index <= N) return;
        std::fprintf(stderr, "Assertion failed: index %d outside 1..%d\n", index, N);
        std::abort();
    }
    std::array<T, static_cast<std::size_t>(N)> items_{};
};

}  // namespace magcard
