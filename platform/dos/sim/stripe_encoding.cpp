#include "platform/dos/sim/stripe_encoding.h"

namespace dos {

namespace {

constexpr int clockingZeros = 20;

void appendCharacter(StripeBits& bits, int value, int valueBits) {
  int ones = 0;
  for (int b = 0; b < valueBits; ++b) {
    const int bit = (value >> b) & 1;
    ones += bit;
    bits.push_back(static_cast<std::uint8_t>(bit));
  }
  bits.push_back(static_cast<std::uint8_t>(ones % 2 == 0));  // odd parity
}

}  // namespace

std::optional<StripeBits> encodeTrack(std::string_view text, const StripeCharacterSet& set,
                                      char& badCharacter) {
  const int valueBits = set.bitsPerChar - 1;
  const int valueCount = 1 << valueBits;
  StripeBits bits(clockingZeros, 0);
  const auto startAt = text.find(set.startSentinel);
  int check = 0;
  bool checkWritten = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int value = static_cast<unsigned char>(text[i]) - set.asciiBase;
    if (value < 0 || value >= valueCount) {
      badCharacter = text[i];
      return std::nullopt;
    }
    appendCharacter(bits, value, valueBits);
    if (checkWritten) continue;
    if (startAt == std::string_view::npos || i >= startAt) check ^= value;
    if (text[i] == set.endSentinel) {
      appendCharacter(bits, check, valueBits);
      checkWritten = true;
    }
  }
  bits.insert(bits.end(), clockingZeros, 0);
  return bits;
}

}  // namespace dos
