/*
 * Checks a 64-bit FNV-1a hash and the means to hash a text in parts. A part is hashed knowing just
 * the low byte of the hash before it, and is joined to the full hash later, so the low-byte maps
 * have to be right for the parts to fit together. Each joined result is compared with the plain
 * hash of the same bytes, on random texts from fixed seeds.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/common/fnv1a.h"

namespace {

std::string randomBytes(std::mt19937_64& random, std::size_t size) {
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

TEST(Fnv1a, TheKnownHashes) {
  EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325u);
  EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cu);
  EXPECT_EQ(fnv1a64("foobar"), 0x85944171f73967e8u);
  EXPECT_EQ(hexDigits(0xaf63dc4c8601ec8cu), "af63dc4c8601ec8c");
}

// The map tells for every low byte where a part takes it, for parts of every
// length modulo the split's parts, shorter than the parts too.
TEST(Fnv1a, TheLowByteMapIsWhereTheHashTakesEachLowByte) {
  std::mt19937_64 random(7);
  for (const std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 64u, 1001u}) {
    const std::string part = randomBytes(random, size);
    const LowByteMap map = lowByteMap(part);
    // Xor with a byte and a product modulo 2^64 carry nothing downwards, so the low byte of the
    // result depends on the low byte of the start alone. These 256 starts therefore stand for all.
    for (unsigned low = 0; low < 256; ++low)
      ASSERT_EQ(map[low], static_cast<std::uint8_t>(fnv1a64(part, low)))
          << size << " bytes, low byte " << low;
  }
}

TEST(Fnv1a, PartsHashedFromTheirLowBytesJoinToTheWhole) {
  std::mt19937_64 random(11);
  const std::string text = randomBytes(random, 200000);
  std::uint64_t hash = fnvOffsetBasis;
  for (std::size_t at = 0; at < text.size();) {
    // The size is 0 to 8999, cut to what is left. A size of 0 leaves the position as it is, and
    // the loop goes on with another draw.
    const std::size_t size = std::min<std::size_t>(random() % 9000, text.size() - at);
    const std::string_view part(text.data() + at, size);  // empty now and then
    const auto lowByte = static_cast<std::uint8_t>(hash);
    const std::uint64_t after = FnvPart::of(part, lowByte).after(hash);
    EXPECT_EQ(static_cast<std::uint8_t>(after), lowByteMap(part)[lowByte]);
    hash = after;
    at += size;
  }
  EXPECT_EQ(hash, fnv1a64(text));
}

TEST(Fnv1a, ASplitTextHashesAsTheWhole) {
  std::mt19937_64 random(13);
  for (const std::size_t size : {0u, 1u, 3u, 4u, 5u, 8u, 11u, 4096u, 100003u}) {
    const std::string text = randomBytes(random, size);
    const FnvSplit split = FnvSplit::of(text);
    for (int start = 0; start < 8; ++start) {
      // The random starts have upper bits that the low byte does not reveal, so joining must bring
      // them in correctly.
      const std::uint64_t hash = start == 0 ? fnvOffsetBasis : random();
      const std::uint64_t whole = fnv1a64(text, hash);
      ASSERT_EQ(split.hash(hash), whole) << size << " bytes from " << hash;
      ASSERT_EQ(split.lowByteAfter(static_cast<std::uint8_t>(hash)),
                static_cast<std::uint8_t>(whole));
      const auto lowByte = static_cast<std::uint8_t>(hash);
      ASSERT_EQ(FnvPart::of(split, lowByte).after(hash), whole);
    }
  }
}

}  // namespace
