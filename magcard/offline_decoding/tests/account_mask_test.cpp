// What a card holds about its holder, hidden in the track, the fields and the bits.

#include "magcard/offline_decoding/account_mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "magcard/offline_decoding/financial_track.h"
#include "magcard/offline_decoding/swipe_report.h"
#include "platform/dos/sim/stripe_encoding.h"

namespace {

using namespace magcard::decode;

std::vector<std::uint8_t> bitsOf(const std::string& track, bool backward = false) {
  char bad = 0;
  auto bits =
      dos::encodeTrack(track, track.starts_with('%') ? dos::sevenBitSet : dos::fiveBitSet, bad)
          .value();
  if (backward) std::reverse(bits.begin(), bits.end());
  return bits;
}

std::string masked(const std::string& track) {
  const TrackReading reading = bestReading(bitsOf(track));
  return shownCharacters(reading, hiddenCharacters(reading), 1,
                         static_cast<int>(reading.text.size()));
}

TEST(AccountMask, HidesAllButTheLastFourDigitsOfTheAccountAndTheHoldersOtherData) {
  const std::pair<std::string, std::string> cases[] = {
      // Known layouts: the account of the layout, also where the bank code overlaps it.
      {";672850010517123456=028121?", ";67285001******3456=028121?"},
      {";005076050101=0004711025=2802800000000=?", ";005076050101=******1025=2802800000000=?"},
      // Financial tracks: the primary account number, the name, the discretionary data.
      {";4000123412341234=2912101?", ";************1234=2912101?"},
      {";4000123412341234=29121014711?", ";************1234=2912101****?"},
      {"%B4000123412341234^MUSTERMANN/ERIKA^2912101123?",
       "%B************1234^****************^2912101***?"},
      // An account number that opens a track of no known layout.
      {";4000123412341234=29?", ";************1234=29?"},
      // Nothing that is an account number, or too short to hide anything.
      {";1234?", ";1234?"},
      {";1234=99?", ";1234=99?"},
      {"%HELLO WORLD?", "%HELLO WORLD?"},
  };
  for (const auto& [track, shown] : cases) EXPECT_EQ(masked(track), shown);
}

TEST(AccountMask, MasksTheBitsOfHiddenCharactersAndTheCheckCharacterInEitherDirection) {
  const std::string track = ";4000123412341234=2912?";
  for (const bool backward : {false, true}) {
    const auto bits = bitsOf(track, backward);
    const TrackReading reading = bestReading(bits);
    const std::string shown = shownBits(bits, reading, hiddenCharacters(reading));
    ASSERT_EQ(shown.size(), bits.size());
    // Characters 2 to 13, 12 of 5 bits, from bit 26 on as the card holds
    // them; the check character after the 23 characters, from bit 136 on.
    const auto inCardOrder = [&](std::size_t i) { return backward ? bits.size() - 1 - i : i; };
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const std::size_t at = inCardOrder(i);
      const bool hidden = (at >= 25 && at < 25 + 60) || (at >= 135 && at < 140);
      EXPECT_EQ(shown[i], hidden ? maskCharacter : static_cast<char>('0' + bits[i]))
          << backward << " " << i;
    }
  }
}

// Cards that differ only in what is hidden give the very same masked report:
// nothing in it, the check character and its verdict included, tells them
// apart. Their accounts end alike and keep a true Luhn check digit.
TEST(AccountMask, AMaskedReportRevealsNothingOfWhatIsHidden) {
  std::mt19937 random(7);
  const auto digits = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  const auto account = [&] {
    std::string number = digits(11) + "0" + "1234";  // the 12th digit is made to fit Luhn
    for (char d = '0'; d <= '9' && !luhnCheckAgrees(number); ++d) number[11] = d;
    return number;
  };
  const auto letters = [&](std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('A' + random() % 26);
    return text;
  };
  for (const bool trackOne : {false, true}) {
    std::string first;
    for (int card = 0; card < 20; ++card) {
      const std::string track = trackOne ? "%B" + account() + "^" + letters(10) + "/" + letters(5) +
                                               "^2912101" + digits(9) + "?"
                                         : ";" + account() + "=2912101" + digits(9) + "?";
      ASSERT_TRUE(luhnCheckAgrees(track.substr(trackOne ? 2 : 1, 16))) << track;
      for (const bool json : {false, true}) {
        const Swipe swipe{"card", 1, std::nullopt, bitsOf(track, card % 2 == 1), {}};
        const ReportStyle style{json, false};
        const std::string report = reportSwipe(swipe, style).text;
        if (card < 2) continue;  // each direction's first report is the one to match
        const Swipe firstSwipe{"card", 1, std::nullopt, bitsOf(first, card % 2 == 1), {}};
        EXPECT_EQ(report, reportSwipe(firstSwipe, style).text) << track;
      }
      if (card == 0) first = track;
    }
  }
}

}  // namespace
