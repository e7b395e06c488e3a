// The four readings of a swipe and the choice among them.

#include "magcard/offline_decoding/track_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/dos/sim/stripe_encoding.h"

namespace {

using namespace magcard::decode;

std::vector<std::uint8_t> swiped(const std::string& track, int bitsPerChar, Direction direction) {
  char bad = 0;
  auto bits =
      dos::encodeTrack(track, bitsPerChar == 7 ? dos::sevenBitSet : dos::fiveBitSet, bad).value();
  if (direction == Direction::backward) std::reverse(bits.begin(), bits.end());
  return bits;
}

TEST(BestReading, FindsTheSetAndTheDirectionOfEveryKindOfSwipe) {
  const std::tuple<std::string, int, Direction> swipes[] = {
      {";672850010517123456=028121?", 5, Direction::forward},
      {";672850010517123456=028121?", 5, Direction::backward},
      {"%B4000123412341234^MUSTERMANN/ERIKA^2912?", 7, Direction::forward},
      {"%B4000123412341234^MUSTERMANN/ERIKA^2912?", 7, Direction::backward},
  };
  for (const auto& [track, set, direction] : swipes) {
    const TrackReading reading = bestReading(swiped(track, set, direction));
    EXPECT_EQ(reading.bitsPerChar, set) << track;
    EXPECT_EQ(reading.direction, direction) << track;
    EXPECT_EQ(reading.text, track);
    EXPECT_EQ(reading.startPosition, 21);
    EXPECT_TRUE(reading.parityErrors.empty());
    EXPECT_EQ(reading.check, CheckCharacter::agrees);
    EXPECT_EQ(reading.strayOnes, 0);
  }
}

TEST(BestReading, AFlippedBitShowsItsParityErrorAndAFailedCheck) {
  auto bits = swiped(";672850010517123456=028121?", 5, Direction::forward);
  bits[20 + 8 * 5 + 2] ^= 1;  // in character 9, the third digit of the bank code
  const TrackReading reading = bestReading(bits);
  EXPECT_EQ(reading.bitsPerChar, 5);
  EXPECT_EQ(reading.direction, Direction::forward);
  EXPECT_EQ(reading.parityErrors, std::vector<int>{9});
  EXPECT_EQ(reading.characterPosition(9), 61);
  EXPECT_EQ(reading.check, CheckCharacter::differs);
  ASSERT_NE(reading.layout, nullptr);
  EXPECT_EQ(reading.cardCode, 672);
}

// The check character read and the one the characters give: ";12?" has the
// values 11, 1, 2, 15, whose exclusive or is 7.
TEST(BestReading, ReadsTheCheckCharacterOrFindsItMissing) {
  const auto whole = swiped(";12?", 5, Direction::forward);
  auto wrong = whole;
  wrong[20 + 4 * 5] ^= 1;      // its lowest value bit
  wrong[20 + 4 * 5 + 4] ^= 1;  // and its parity bit, so that only the value is wrong
  auto cut = whole;
  cut.resize(20 + 4 * 5);
  auto zeros = whole;  // a card written without it: clocking zeros follow the end sentinel
  std::fill(zeros.begin() + 20 + 4 * 5, zeros.end(), 0);
  const std::tuple<const char*, std::vector<std::uint8_t>, CheckCharacter, int> cases[] = {
      {"whole", whole, CheckCharacter::agrees, 7},
      {"wrong", wrong, CheckCharacter::differs, 6},
      {"cut off", cut, CheckCharacter::missing, 0},
      {"only zeros", zeros, CheckCharacter::missing, 0},
  };
  for (const auto& [name, bits, check, read] : cases) {
    const TrackReading reading = bestReading(bits);
    EXPECT_EQ(reading.text, ";12?") << name;
    EXPECT_EQ(reading.check, check) << name;
    EXPECT_EQ(reading.checkComputed, 7) << name;
    EXPECT_EQ(reading.checkRead, read) << name;
    EXPECT_EQ(reading.characterOf(reading.checkComputed), '7') << name;
  }
}

TEST(TypedTrack, IsAnalysedAsADecodedTrackWithoutBits) {
  const TrackReading ec = typedTrack(";672850010517123456=028121?", 5);
  EXPECT_EQ(ec.text, ";672850010517123456=028121?");
  EXPECT_EQ(ec.cardCode, 672);
  ASSERT_NE(ec.layout, nullptr);
  EXPECT_EQ(ec.bitCount, 0);
  EXPECT_EQ(ec.check, CheckCharacter::missing);
  const TrackReading name = typedTrack("%B4000123412341234^MUSTERMANN/ERIKA^2912?", 7);
  EXPECT_EQ(name.bitsPerChar, 7);
  EXPECT_EQ(name.layout, nullptr);
}

TEST(BestReading, WithoutSentinelsNothingIsDecoded) {
  const TrackReading none = bestReading(std::vector<std::uint8_t>(100, 0));
  EXPECT_FALSE(none.decoded());
  EXPECT_EQ(none.startPosition, 0);
  auto noEnd = swiped(";123", 5, Direction::forward);
  const TrackReading started = bestReading(noEnd);
  EXPECT_FALSE(started.decoded());
  EXPECT_EQ(started.startPosition, 21);
  EXPECT_TRUE(started.text.empty());
}

// Random tracks in both sets and directions, half of them with one bit
// flipped inside their data: the reading is always the true one, and a flip
// shows as one parity error in its character and a check that differs.
TEST(BestReading, IsTheTrueReadingForRandomTracksWithAndWithoutAFlippedBit) {
  std::mt19937 random(3);
  for (int i = 0; i < 400; ++i) {
    const int set = i % 2 == 0 ? 5 : 7;
    const Direction direction = i % 4 < 2 ? Direction::forward : Direction::backward;
    const std::string characters =
        set == 5 ? "0123456789=" : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /^";
    std::string track = set == 5 ? ";" : "%";
    const int length = 1 + static_cast<int>(random() % 60);
    for (int k = 0; k < length; ++k) track += characters[random() % characters.size()];
    track += '?';
    auto bits = swiped(track, set, Direction::forward);
    const bool flip = i % 8 >= 4;
    const int flipped =
        1 + static_cast<int>(random() % static_cast<unsigned>(length));  // a data character
    if (flip)
      bits[static_cast<std::size_t>(20 + flipped * set +
                                    static_cast<int>(random() % static_cast<unsigned>(set - 1)))] ^=
          1;  // a value bit
    if (direction == Direction::backward) std::reverse(bits.begin(), bits.end());

    const TrackReading reading = bestReading(bits);
    ASSERT_EQ(reading.bitsPerChar, set) << i << " " << track;
    ASSERT_EQ(reading.direction, direction) << i << " " << track;
    EXPECT_EQ(reading.text.size(), track.size()) << i;
    if (flip) {
      EXPECT_EQ(reading.parityErrors, std::vector<int>{flipped + 1}) << i;
      EXPECT_EQ(reading.check, CheckCharacter::differs) << i;
    } else {
      EXPECT_EQ(reading.text, track);
      EXPECT_EQ(reading.check, CheckCharacter::agrees) << i;
    }
  }
}

}  // namespace
