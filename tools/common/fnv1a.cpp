#include "tools/common/fnv1a.h"

#include <cstddef>
#include <cstdio>

namespace {

// modulo 2^64
std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
  std::uint64_t result = 1;
  for (; exponent != 0; exponent >>= 1, base *= base)
    if (exponent & 1) result *= base;
  return result;
}

// The 256 low bytes in 16-bit lanes, 32 to a vector: only a lane's low byte
// matters, and it stays exact, since neither the xor with a byte nor the
// product carries into it from above. x86-64 machines get the code for their
// widest vectors.
using Lanes = std::uint16_t __attribute__((vector_size(64)));
constexpr std::size_t lanesPerVector = sizeof(Lanes) / sizeof(std::uint16_t);
constexpr std::size_t vectors = 256 / lanesPerVector;
constexpr auto primeLow = static_cast<std::uint16_t>(fnvPrime & 0xFFFF);

#if defined(__x86_64__)
#define FORMIX_WIDEST_VECTORS \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define FORMIX_WIDEST_VECTORS
#endif

// The bytes are taken as two halves side by side, so that the vector unit
// always has another lane's product to work on while one is on its way; the
// second half's map is then applied to the first's.
FORMIX_WIDEST_VECTORS void mapLowBytes(const unsigned char* bytes, std::size_t size,
                                       std::uint8_t* map) {
  Lanes first[vectors];
  Lanes second[vectors];
  for (std::size_t v = 0; v < vectors; ++v)
    for (std::size_t i = 0; i < lanesPerVector; ++i)
      first[v][i] = second[v][i] = static_cast<std::uint16_t>(v * lanesPerVector + i);
  const std::size_t half = size / 2;
  const unsigned char* secondHalf = bytes + half;
  for (std::size_t at = 0; at < half; ++at) {
    const std::uint16_t a = bytes[at];
    const std::uint16_t b = secondHalf[at];
#pragma GCC unroll 8
    for (std::size_t v = 0; v < vectors; ++v) {
      first[v] = (first[v] ^ a) * primeLow;
      second[v] = (second[v] ^ b) * primeLow;
    }
  }
  if (size % 2 != 0) {
    const std::uint16_t last = secondHalf[half];
#pragma GCC unroll 8
    for (Lanes& lane : second) lane = (lane ^ last) * primeLow;
  }
  std::uint8_t afterFirst[256];
  std::uint8_t afterSecond[256];
  for (std::size_t v = 0; v < vectors; ++v)
    for (std::size_t i = 0; i < lanesPerVector; ++i) {
      afterFirst[v * lanesPerVector + i] = static_cast<std::uint8_t>(first[v][i]);
      afterSecond[v * lanesPerVector + i] = static_cast<std::uint8_t>(second[v][i]);
    }
  for (std::size_t low = 0; low < 256; ++low) map[low] = afterSecond[afterFirst[low]];
}

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * fnvPrime;
  return hash;
}

std::string hexDigits(std::uint64_t value) {
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

LowByteMap lowByteMap(std::string_view bytes) {
  LowByteMap map{};
  mapLowBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), map.data());
  return map;
}

FnvPart FnvPart::of(std::string_view bytes, std::uint8_t lowByte) {
  return {lowByte, fnv1a64(bytes, lowByte), power(fnvPrime, bytes.size())};
}

std::uint64_t FnvPart::after(std::uint64_t hash) const {
  return (hash - lowByte) * primePower + fromLowByte;
}
