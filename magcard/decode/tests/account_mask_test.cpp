// Account numbers hidden in the track, the fields and the bits.

#include "magcard/decode/account_mask.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/dos/stripe_encoding.h"

namespace {

using namespace magcard::decode;

std::vector<std::uint8_t> bitsOf(const std::string& track, bool backward = false) {
  const dos::StripeCharacterSet set = track.starts_with('%')
                                          ? dos::StripeCharacterSet{7, 32, '%', '?'}
                                          : dos::StripeCharacterSet{5, 48, ';', '?'};
  char bad = 0;
  auto bits = dos::encodeTrack(track, set, bad).value();
  if (backward) std::reverse(bits.begin(), bits.end());
  return bits;
}

std::string masked(const std::string& track) {
  const TrackReading reading = bestReading(bitsOf(track));
  return shownCharacters(reading, hiddenCharacters(reading), 1,
                         static_cast<int>(reading.text.size()));
}

TEST(AccountMask, HidesAllButTheLastFourDigitsOfTheAccount) {
  const std::pair<std::string, std::string> cases[] = {
      // Known layouts: the account of the layout, also where the bank code overlaps it.
      {";672850010517123456=028121?", ";67285001******3456=028121?"},
      {";005076050101=0004711025=2802800000000=?", ";005076050101=******1025=2802800000000=?"},
      // Financial tracks: the primary account number.
      {";4000123412341234=2912101?", ";************1234=2912101?"},
      {"%B4000123412341234^MUSTERMANN/ERIKA^2912?", "%B************1234^MUSTERMANN/ERIKA^2912?"},
      // Nothing that is an account number, or too short to hide anything.
      {";1234?", ";1234?"},
      {";1234=99?", ";1234=99?"},
      {"%HELLO WORLD?", "%HELLO WORLD?"},
  };
  for (const auto& [track, shown] : cases) EXPECT_EQ(masked(track), shown);
}

TEST(AccountMask, MasksTheBitsOfHiddenCharactersInEitherDirection) {
  const std::string track = ";4000123412341234=2912?";
  for (const bool backward : {false, true}) {
    const auto bits = bitsOf(track, backward);
    const TrackReading reading = bestReading(bits);
    const std::string shown = shownBits(bits, reading, hiddenCharacters(reading));
    ASSERT_EQ(shown.size(), bits.size());
    // Characters 2 to 13, 12 of 5 bits, from bit 26 on as the card holds them.
    const std::size_t first = backward ? bits.size() - 25 - 60 : 25;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const bool hidden = i >= first && i < first + 60;
      EXPECT_EQ(shown[i], hidden ? maskCharacter : static_cast<char>('0' + bits[i]))
          << backward << " " << i;
    }
  }
}

}  // namespace
