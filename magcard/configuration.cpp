#include "magcard/configuration.h"

#include <string_view>

#include "magcard/decoding.h"

namespace magcard {

std::uint16_t dataPort = 0x378;
std::uint16_t statusPort = 0x379;
std::uint8_t bitsPerChar = 5;
std::uint8_t asciiBase = 48;
std::uint8_t startSentinel = 26;
std::uint8_t endSentinel = 31;

namespace {

struct PortPair {
  std::string_view lower, upper;
  std::uint16_t data, status;
};
constexpr PortPair portPairs[] = {
    {"l1", "L1", 0x378, 0x379},
    {"l2", "L2", 0x278, 0x279},
    {"lh", "LH", 0x3BC, 0x3BD},
};

struct CharacterSet {
  std::string_view lower, upper;
  std::uint8_t bitsPerChar, asciiBase, startSentinel, endSentinel;
};
constexpr CharacterSet characterSets[] = {
    {"c5", "C5", 5, 48, 26, 31},
    {"c7", "C7", 7, 32, 81, 124},
};

void useCharacterSet(const CharacterSet& set) {
  bitsPerChar = set.bitsPerChar;
  asciiBase = set.asciiBase;
  startSentinel = set.startSentinel;
  endSentinel = set.endSentinel;
}

void applyWord(std::string_view word) {
  for (const auto& pair : portPairs) {
    if (word == pair.lower || word == pair.upper) {
      dataPort = pair.data;
      statusPort = pair.status;
    }
  }
  for (const auto& set : characterSets)
    if (word == set.lower || word == set.upper) useCharacterSet(set);
}

}  // namespace

void configure(int argc, const char* const* argv) {
  dataPort = portPairs[0].data;
  statusPort = portPairs[0].status;
  useCharacterSet(characterSets[0]);
  charCount = 0;

  const int words = argc - 1;
  if (words != 1 && words != 2) return;
  for (int i = 1; i <= words; ++i) applyWord(argv[i]);
}

}  // namespace magcard
