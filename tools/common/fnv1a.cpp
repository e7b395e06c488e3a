/*
 * Hashes text with FNV-1a, either byte by byte or cut in four parts whose chains run side by side.
 * A first pass builds each part's low byte map without knowing the hash before it. The maps,
 * applied in text order, then give the low byte each part begins with, so the four chains can
 * start at once. Last, the parts are joined in text order, each lifting the hash before it over
 * its own length. A split keeps only a view, so its text must outlive every call that hashes it.
 */
#include "tools/common/fnv1a.h"

#include <cstddef>
#include <cstdio>

namespace {

// modulo 2^64
std::uint64_t power(std::uint64_t base, std::uint64_t exponent) {
  // Squares the base once for each bit of the exponent: for 5, binary 101, it multiplies base^1
  // and base^4. An exponent of 0 gives 1, so joining an empty part leaves the hash as it was.
  std::uint64_t result = 1;
  for (; exponent != 0; exponent >>= 1, base *= base)
    if (exponent & 1) result *= base;
  return result;
}

// The low bytes 0 to 127 in 16-bit lanes, 32 to a vector: only a lane's low
// byte matters, and it stays exact, since neither the xor with a byte nor the
// product carries into it from above. x86-64 machines get the code for their
// widest vectors.
using Lanes = std::uint16_t __attribute__((vector_size(64)));
constexpr std::size_t lanesPerVector = sizeof(Lanes) / sizeof(std::uint16_t);
constexpr std::size_t halfStates = 128;
constexpr std::size_t vectors = halfStates / lanesPerVector;
constexpr auto primeLow = static_cast<std::uint16_t>(fnvPrime & 0xFFFF);
constexpr std::size_t parts = FnvSplit::parts;

#if defined(__x86_64__)
#define FORMIX_WIDEST_VECTORS \
  __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define FORMIX_WIDEST_VECTORS
#endif

// Where part k of the split text begins; the last part takes what the equal
// shares leave over.
std::size_t partBegin(std::size_t size, std::size_t k) { return k * (size / parts); }

// The parts' maps side by side, so that the vector unit always has another
// part's product to work on while one is on its way.
FORMIX_WIDEST_VECTORS void mapLowBytes(const unsigned char* bytes, std::size_t size,
                                       LowByteMap* maps) {
  // Lane i of vector v follows the hash whose low byte began as v * 32 + i.
  Lanes lanes[parts][vectors];
  for (auto& part : lanes)
    for (std::size_t v = 0; v < vectors; ++v)
      for (std::size_t i = 0; i < lanesPerVector; ++i)
        part[v][i] = static_cast<std::uint16_t>(v * lanesPerVector + i);
  // For 10 bytes the share is 2 and the parts begin at 0, 2, 4 and 6; bytes 8 and 9 are left to
  // the last part. Below 4 bytes the share is 0, and the first three maps stay the identity.
  const std::size_t share = size / parts;
  for (std::size_t at = 0; at < share; ++at) {
#pragma GCC unroll 4
    for (std::size_t k = 0; k < parts; ++k) {
      const std::uint16_t byte = bytes[partBegin(size, k) + at];
#pragma GCC unroll 4
      for (Lanes& lane : lanes[k]) lane = (lane ^ byte) * primeLow;
    }
  }
  for (std::size_t at = parts * share; at < size; ++at) {
    const std::uint16_t byte = bytes[at];
#pragma GCC unroll 4
    for (Lanes& lane : lanes[parts - 1]) lane = (lane ^ byte) * primeLow;
  }
  for (std::size_t k = 0; k < parts; ++k)
    for (std::size_t v = 0; v < vectors; ++v)
      for (std::size_t i = 0; i < lanesPerVector; ++i) {
        const std::size_t low = v * lanesPerVector + i;
        const auto after = static_cast<std::uint8_t>(lanes[k][v][i]);
        maps[k][low] = after;
        // The prime is odd, so flipping bit 7 before a step flips just bit 7 of the low byte after
        // it. For byte 0x61, low byte 0x00 leads to 0xD3 and 0x80 to 0x53.
        maps[k][low + halfStates] = static_cast<std::uint8_t>(after ^ 0x80);
      }
}

}  // namespace

std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash) {
  // Without the cast, a negative char would extend its sign and change the hash's upper bytes too.
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * fnvPrime;
  return hash;
}

std::string hexDigits(std::uint64_t value) {
  // Sixteen digits and the terminating zero.
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

LowByteMap lowByteMap(std::string_view bytes) {
  const FnvSplit split = FnvSplit::of(bytes);
  LowByteMap map{};
  for (std::size_t low = 0; low < 256; ++low)
    map[low] = split.lowByteAfter(static_cast<std::uint8_t>(low));
  return map;
}

FnvSplit FnvSplit::of(std::string_view bytes) {
  FnvSplit split{bytes, {}};
  mapLowBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
              split.maps.data());
  return split;
}

std::uint8_t FnvSplit::lowByteAfter(std::uint8_t lowByte) const {
  for (const LowByteMap& map : maps) lowByte = map[lowByte];
  return lowByte;
}

std::uint64_t FnvSplit::hash(std::uint64_t hash) const {
  const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  const std::size_t share = size / parts;
  std::uint8_t lowBytes[parts];
  std::uint64_t chains[parts];
  lowBytes[0] = static_cast<std::uint8_t>(hash);
  for (std::size_t k = 0; k < parts; ++k) {
    // Part k begins with the low byte that part k - 1 ends with, so this must go in order.
    if (k > 0) lowBytes[k] = maps[k - 1][lowBytes[k - 1]];
    chains[k] = lowBytes[k];
  }
  for (std::size_t at = 0; at < share; ++at)
#pragma GCC unroll 4
    for (std::size_t k = 0; k < parts; ++k)
      chains[k] = (chains[k] ^ text[partBegin(size, k) + at]) * fnvPrime;
  for (std::size_t at = parts * share; at < size; ++at)
    chains[parts - 1] = (chains[parts - 1] ^ text[at]) * fnvPrime;
  for (std::size_t k = 0; k < parts; ++k) {
    const std::size_t length = k + 1 < parts ? share : size - partBegin(size, k);
    // A chain began from its low byte alone; the true hash has upper bytes as well, which after()
    // adds in. It needs the hash up to this part, hence the order.
    hash = FnvPart{lowBytes[k], chains[k], power(fnvPrime, length)}.after(hash);
  }
  return hash;
}

FnvPart FnvPart::of(std::string_view bytes, std::uint8_t lowByte) {
  return {lowByte, fnv1a64(bytes, lowByte), power(fnvPrime, bytes.size())};
}

FnvPart FnvPart::of(const FnvSplit& split, std::uint8_t lowByte) {
  return {lowByte, split.hash(lowByte), power(fnvPrime, split.bytes.size())};
}

std::uint64_t FnvPart::after(std::uint64_t hash) const {
  // The difference is a multiple of 256, which no xor with a byte touches, so each step merely
  // multiplies it by the prime. From 0x1234, 0x1200 is carried over by the power and 0x34 is
  // already in fromLowByte.
  return (hash - lowByte) * primePower + fromLowByte;
}
