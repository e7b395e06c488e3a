#include <gtest/gtest.h>

#include <string>

#include "platform/dos/sim/sim_stripe_reader.h"
#include "platform/dos/sim/stripe_encoding.h"
#include "platform/dos/sim/swipe_file.h"

namespace {

using dos::fiveBitSet;
using dos::sevenBitSet;

std::string text(const dos::StripeBits& bits) {
  std::string s;
  for (const auto b : bits) s += static_cast<char>('0' + b);
  return s;
}

std::string encoded(std::string_view track, const dos::StripeCharacterSet& set) {
  char bad = 0;
  const auto bits = dos::encodeTrack(track, set, bad);
  EXPECT_TRUE(bits) << "bad character " << bad;
  return bits ? text(*bits) : std::string();
}

const std::string zeros(20, '0');

TEST(StripeEncoding, WritesValueBitsLeastSignificantFirstWithOddParityAndTheCheckCharacter) {
  // ';' = 11, '?' = 15, check 11 ^ 15 = 4.
  EXPECT_EQ(encoded(";?", fiveBitSet), zeros + "11010" + "11111" + "00100" + zeros);
  // '%' = 5, '?' = 31, check 5 ^ 31 = 26.
  EXPECT_EQ(encoded("%?", sevenBitSet), zeros + "1010001" + "1111100" + "0101100" + zeros);
}

TEST(StripeEncoding, TheCheckCharacterCoversStartToEndSentinelOnly) {
  // '1' before the start sentinel and '2' after the end sentinel stay out of
  // the check: ';' ^ '?' = 4 as above.
  EXPECT_EQ(encoded("1;?2", fiveBitSet),
            zeros + "10000" + "11010" + "11111" + "00100" + "01000" + zeros);
  EXPECT_EQ(encoded(";1", fiveBitSet), zeros + "11010" + "10000" + zeros)
      << "no end sentinel, no check";
}

TEST(StripeEncoding, RefusesCharactersOutsideTheSet) {
  for (const auto& [track, set, expected] :
       {std::tuple{";12A?", fiveBitSet, 'A'}, std::tuple{"%AbC?", sevenBitSet, 'b'},
        std::tuple{";/?", fiveBitSet, '/'}}) {
    char bad = 0;
    EXPECT_FALSE(dos::encodeTrack(track, set, bad));
    EXPECT_EQ(bad, expected);
  }
}

TEST(SwipeFile, HoldsOneSwipeALine) {
  std::string error;
  const auto swipes = dos::parseSwipes("\nraw:0110\r\n;?\nraw:", "swipes.txt", fiveBitSet, error);
  ASSERT_TRUE(swipes) << error;
  ASSERT_EQ(swipes->size(), 4u);
  EXPECT_EQ(text((*swipes)[0]), "");
  EXPECT_EQ(text((*swipes)[1]), "0110");
  EXPECT_EQ(text((*swipes)[2]), encoded(";?", fiveBitSet));
  EXPECT_EQ(text((*swipes)[3]), "");
}

TEST(SwipeFile, ErrorsNameTheLine) {
  const std::pair<std::string, std::string> cases[] = {
      {";1?\nraw:0120\n", "swipes.txt:2: a raw: swipe takes only the digits 0 and 1"},
      {"\n\n;12x?\n", "swipes.txt:3: character 'x' is not in the 5-bit character set"},
      {";1\xC3\xBC?\n", "swipes.txt:1: character byte C3h is not in the 5-bit character set"},
  };
  for (const auto& [content, message] : cases) {
    std::string error;
    EXPECT_FALSE(dos::parseSwipes(content, "swipes.txt", fiveBitSet, error));
    EXPECT_EQ(error, message);
  }
}

// Polls the reader like a capture: the data bit at every falling clock edge,
// until the keyboard is free again (or far beyond any swipe).
class SimulatedReader : public ::testing::Test {
 protected:
  std::string capture() {
    std::string bits;
    int previousClock = 1;
    for (int poll = 0; poll < 10'000; ++poll) {
      const std::uint8_t status = reader.inByte(0x379);
      const int clock = (status & 0x40) >> 6;
      if (previousClock > clock) bits += static_cast<char>('0' + ((status & 0x80) >> 7));
      previousClock = clock;
      if (!reader.holdsKeys() && poll > 100) break;
    }
    reader.keysTaken();
    return bits;
  }
  dos::SimStripeReader reader{{{1, 0, 1, 1}, {}, {0, 0, 1}}, 0x378};
};

TEST_F(SimulatedReader, PlaysOneSwipePerCaptureThenNothing) {
  reader.outByte(0x378, 0x0F);
  EXPECT_EQ(capture(), "1011");
  EXPECT_EQ(capture(), "");
  EXPECT_EQ(capture(), "001");
  EXPECT_EQ(capture(), "");
  EXPECT_EQ(capture(), "");
}

TEST_F(SimulatedReader, HoldsTheKeyboardOnlyWhileASwipePlays) {
  reader.outByte(0x378, 0x0F);
  EXPECT_FALSE(reader.holdsKeys());
  EXPECT_EQ(reader.inByte(0x379), 0xC0) << "first half period: clock high, data 1";
  EXPECT_TRUE(reader.holdsKeys());
  for (int i = 0; i < 7; ++i) (void)reader.inByte(0x379);
  EXPECT_FALSE(reader.holdsKeys());
  EXPECT_EQ(reader.inByte(0x379), 0x40) << "after the swipe: clock high, data 0";
}

TEST_F(SimulatedReader, WithoutSupplyTheSwipeWaits) {
  EXPECT_EQ(capture(), "") << "no supply";
  reader.outByte(0x378, 0x0F);
  EXPECT_EQ(capture(), "1011");
  reader.outByte(0x378, 0x00);
  EXPECT_EQ(capture(), "");
  reader.outByte(0x378, 0x0F);
  EXPECT_EQ(capture(), "");
  EXPECT_EQ(capture(), "001");
}

}  // namespace
