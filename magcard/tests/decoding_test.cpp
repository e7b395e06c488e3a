#include "magcard/tests/decoding_fixture.h"
#include "platform/dos/tests/assertion_failure.h"

namespace {

using magcard::charCount;
using magcard::charValues;
using magcard::endPosition;
using magcard::parityErrors;
using magcard::startPosition;
using magcard::trackText;

TEST_F(Decoding, FiveBitSentinelsAfterLeadingZeros) {
  useSet(5);
  captured(
      "000000"
      "11010"
      "11111"
      "00000");
  decode();
  EXPECT_EQ(startPosition, 7);
  EXPECT_EQ(endPosition, 17);
  EXPECT_EQ(charCount, 2);
  EXPECT_EQ(charValues[1], 11);
  EXPECT_EQ(charValues[2], 15);
  EXPECT_EQ(parityErrors, 0);
  EXPECT_EQ(text(3), ";? ");
}

TEST_F(Decoding, SevenBitSentinels) {
  useSet(7);
  captured(
      "00"
      "1010001"
      "1111100"
      "000");
  decode();
  EXPECT_EQ(startPosition, 3);
  EXPECT_EQ(endPosition, 17);
  EXPECT_EQ(charCount, 2);
  EXPECT_EQ(text(2), "%?");
}

TEST_F(Decoding, TheStartSentinelMayBeginAtAnyBitTheEndOnlyOnTheGrid) {
  useSet(5);
  captured(
      "101"
      "11010"
      "0"
      "11111"
      "0000000000");
  decode();
  EXPECT_EQ(startPosition, 4);
  EXPECT_EQ(endPosition, 0) << "the end sentinel lies one bit off the character grid";
  EXPECT_EQ(charCount, 0);
}

TEST_F(Decoding, WithoutEndSentinelNothingIsDecodedAndTheTextIsValueZero) {
  for (const auto& [bits, start, firstCharacter] : {std::tuple{5,
                                                               "11010"
                                                               "10000"
                                                               "01000",
                                                               '0'},
                                                    std::tuple{7,
                                                               "1010001"
                                                               "1000000",
                                                               ' '}}) {
    useSet(bits);
    captured(start);
    decode();
    EXPECT_EQ(startPosition, 1);
    EXPECT_EQ(endPosition, 0);
    EXPECT_EQ(charCount, 0);
    EXPECT_EQ(text(2), std::string(1, firstCharacter) + " ") << bits << "-bit set";
  }
}

TEST_F(Decoding, CountsParityErrorsAndDecodesTheCharactersAllTheSame) {
  useSet(5);
  // '1' and '2' with their parity bits set: each has an even number of ones.
  captured(
      "11010"
      "10001"
      "01001"
      "10000"
      "11111");
  decode();
  EXPECT_EQ(parityErrors, 2);
  EXPECT_EQ(charCount, 5);
  EXPECT_EQ(text(5), ";121?");
}

TEST_F(Decoding, TheTextEndsAtTheFirstQuestionMarkEvenInsideTheTrack) {
  useSet(5);
  // Value 15 with a wrong parity bit: text '?', search value 30, no sentinel.
  captured(
      "11010"
      "11110"
      "10000"
      "11111");
  decode();
  EXPECT_EQ(charCount, 4);
  EXPECT_EQ(parityErrors, 1);
  EXPECT_EQ(text(4), ";?  ");
}

TEST_F(Decoding, FindsNoStartSentinelInZerosAndTriesTheWindowOnceEvenWithoutSamples) {
  useSet(5);
  captured(std::string(40, '0'));
  decode();
  EXPECT_EQ(startPosition, 0);
  captured("");
  decode();
  EXPECT_EQ(startPosition, 0);
}

TEST_F(Decoding, TheLongestDecodableSwipeStaysInsideTheBuffers) {
  for (const int bits : {5, 7}) {
    useSet(bits);
    // Start sentinel at the first bit, end sentinel ending at bit 3000.
    const int characters = 3000 / bits;
    const std::string track =
        (bits == 7 ? "%" : ";") + std::string(static_cast<std::size_t>(characters - 2), '5') + "?";
    const std::string all = encoded(track).substr(20, static_cast<std::size_t>(characters * bits));
    captured(all + std::string(static_cast<std::size_t>(3000 - characters * bits), '0'));
    decode();
    EXPECT_EQ(startPosition, 1);
    EXPECT_EQ(endPosition, characters * bits + 1);
    EXPECT_EQ(charCount, characters);
    EXPECT_EQ(parityErrors, 0);
    EXPECT_EQ(text(characters + 1), track + " ");
    EXPECT_EQ(trackText[trackText.size()], ' ');
  }
}

TEST_F(Decoding, AnEndSentinelReachingPastTheBufferStillEndsTheTrack) {
  // In the 7-bit set the end sentinel's last two bits are zeros, so the
  // buffer may end after its first five: start at bit 7, end at bit 2996.
  useSet(7);
  const int characters = 428;
  const std::string track = "%" + std::string(characters - 2, 'A') + "?";
  const std::string bits =
      encoded(track).substr(20, static_cast<std::size_t>((characters - 1) * 7 + 5));
  captured(std::string(6, '0') + bits);
  ASSERT_EQ(magcard::sampleCount, 3001);
  decode();
  EXPECT_EQ(startPosition, 7);
  EXPECT_EQ(endPosition, 3003);
  EXPECT_EQ(charCount, characters);
  EXPECT_EQ(parityErrors, 0);
  EXPECT_EQ(text(characters + 1), track + " ");
}

// Every internal check of the decoding ends the program through the DOS
// assertion routine, in its one message format.
using DecodingDeathTest = Decoding;

TEST_F(DecodingDeathTest, InternalChecksEndThroughTheAssertionRoutine) {
  useSet(5);
  captured("00000");
  startPosition = 0;
  EXPECT_EXIT(magcard::decodeCharacters(), testing::ExitedWithCode(3),
              dos::tests::assertionFailure("startPosition >= 1", "magcard/decoding.cpp"));
  const auto outsideBuffer =
      dos::tests::assertionFailure("index >= 1 && index <= N", "magcard/one_based_array.h");
  EXPECT_EXIT((void)trackText[0], testing::ExitedWithCode(3), outsideBuffer);
  EXPECT_EXIT(magcard::dataBits[magcard::captureCapacity + 1] = 1, testing::ExitedWithCode(3),
              outsideBuffer);
  EXPECT_EXIT((void)magcard::characterValueAt(0), testing::ExitedWithCode(3),
              dos::tests::assertionFailure("position >= 1", "magcard/decoding.cpp"));
}

}  // namespace
