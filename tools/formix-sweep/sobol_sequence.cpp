#include "tools/formix-sweep/sobol_sequence.h"

#include <bit>
#include <cassert>
#include <cmath>

namespace {

// Joe and Kuo's new-joe-kuo-6.21201 for dimensions 2 to 32: the degree s of
// the primitive polynomial, its inner coefficients a, and the initial m_1..m_s.
struct Primitive {
  unsigned degree;
  unsigned coefficients;
  std::array<std::uint32_t, 7> initial;
};

constexpr std::array<Primitive, SobolSequence::maxDimensions - 1> primitives = {{
    {1, 0, {1}},
    {2, 1, {1, 3}},
    {3, 1, {1, 3, 1}},
    {3, 2, {1, 1, 1}},
    {4, 1, {1, 1, 3, 3}},
    {4, 4, {1, 3, 5, 13}},
    {5, 2, {1, 1, 5, 5, 17}},
    {5, 4, {1, 1, 5, 5, 5}},
    {5, 7, {1, 1, 7, 11, 19}},
    {5, 11, {1, 1, 5, 1, 1}},
    {5, 13, {1, 1, 1, 3, 11}},
    {5, 14, {1, 3, 5, 5, 31}},
    {6, 1, {1, 3, 3, 9, 7, 49}},
    {6, 13, {1, 1, 1, 15, 21, 21}},
    {6, 16, {1, 3, 1, 13, 27, 49}},
    {6, 19, {1, 1, 1, 15, 7, 5}},
    {6, 22, {1, 3, 1, 15, 13, 25}},
    {6, 25, {1, 1, 5, 5, 19, 61}},
    {7, 1, {1, 3, 7, 11, 23, 15, 103}},
    {7, 4, {1, 3, 7, 13, 13, 15, 69}},
    {7, 7, {1, 1, 3, 13, 7, 35, 63}},
    {7, 8, {1, 3, 5, 9, 1, 25, 53}},
    {7, 14, {1, 3, 1, 13, 9, 35, 107}},
    {7, 19, {1, 3, 1, 5, 27, 61, 31}},
    {7, 21, {1, 1, 5, 11, 19, 41, 61}},
    {7, 28, {1, 3, 5, 3, 3, 13, 69}},
    {7, 31, {1, 1, 7, 13, 1, 19, 1}},
    {7, 32, {1, 3, 7, 5, 13, 19, 59}},
    {7, 37, {1, 1, 3, 9, 25, 29, 41}},
    {7, 41, {1, 3, 5, 13, 23, 1, 55}},
    {7, 42, {1, 3, 7, 3, 13, 59, 17}},
}};

}  // namespace

SobolSequence::SobolSequence(std::size_t dimensions)
    : directions_(dimensions), state_(dimensions, 0), point_(dimensions, 0.0) {
  assert(dimensions >= 1 && dimensions <= maxDimensions);
  // The first dimension is van der Corput's: every m_i is 1.
  for (int i = 0; i < bits; ++i) directions_[0][static_cast<std::size_t>(i)] = 1u << (bits - 1 - i);
  for (std::size_t d = 1; d < dimensions; ++d) {
    const Primitive& p = primitives[d - 1];
    std::array<std::uint32_t, bits>& v = directions_[d];
    for (unsigned i = 0; i < bits; ++i) {
      if (i < p.degree) {
        v[i] = p.initial[i] << (bits - 1 - i);
        continue;
      }
      // v_i = a_1 v_{i-1} ^ ... ^ a_{s-1} v_{i-s+1} ^ v_{i-s} ^ (v_{i-s} >> s)
      std::uint32_t next = v[i - p.degree] ^ (v[i - p.degree] >> p.degree);
      for (unsigned k = 1; k < p.degree; ++k)
        if ((p.coefficients >> (p.degree - 1 - k)) & 1u) next ^= v[i - k];
      v[i] = next;
    }
  }
}

const std::vector<double>& SobolSequence::next() {
  if (index_ > 0) {
    // Gray code order: point i differs from point i - 1 by the direction of
    // the lowest zero bit of i - 1.
    const auto bit = static_cast<std::size_t>(std::countr_one(index_ - 1));
    assert(bit < bits);
    for (std::size_t d = 0; d < state_.size(); ++d) {
      state_[d] ^= directions_[d][bit];
      point_[d] = std::ldexp(static_cast<double>(state_[d]), -bits);
    }
  }
  ++index_;
  return point_;
}
