// Random and extreme bit streams through the whole decoding: every buffer
// access is checked, so any read or write outside them ends the test, and the
// results must agree with what the bits say.

#include <random>

#include "magcard/analysis.h"
#include "magcard/tests/decoding_fixture.h"
#include "platform/dos/port_device.h"
#include "platform/dos/sim/sim_stripe_reader.h"
#include "testing/console_session.h"

namespace {

using magcard::charCount;
using magcard::endPosition;
using magcard::parityErrors;
using magcard::sampleCount;
using magcard::startPosition;

class DecodingProperties : public Decoding {
 protected:
  static int searchValueAt(const std::string& bits, int p) {
    int value = 0;
    for (int k = 0; k < magcard::bitsPerChar; ++k) {
      const auto index = static_cast<std::size_t>(p - 1 + k);
      value = value * 2 + (index < bits.size() && bits[index] == '1');
    }
    return value;
  }

  // Decodes and analyses `bits`, then checks the results against them.
  void checkStream(const std::string& bits) {
    captured(bits);
    checkDecoding(bits);
  }

  // Decodes and analyses the captured `bits`, then checks the results against them.
  void checkDecoding(const std::string& bits) {
    SCOPED_TRACE(std::to_string(magcard::bitsPerChar) + "-bit set, " + std::to_string(bits.size()) +
                 " bits");
    decode();
    if (startPosition >= 1) magcard::analyseCard();

    const int n = magcard::bitsPerChar;
    int firstStart = 0;
    for (int p = 1; p < std::max<int>(sampleCount, 2) && firstStart == 0; ++p)
      if (searchValueAt(bits, p) == magcard::startSentinel) firstStart = p;
    ASSERT_EQ(startPosition, firstStart);
    if (startPosition == 0) return;

    if (endPosition == 0) {
      EXPECT_EQ(charCount, 0);
    } else {
      EXPECT_EQ((endPosition - startPosition) % n, 0);
      EXPECT_GE(endPosition, startPosition + 2 * n);
      EXPECT_EQ(searchValueAt(bits, endPosition - n), magcard::endSentinel);
      EXPECT_EQ(charCount, (endPosition - startPosition) / n);
    }
    EXPECT_GE(parityErrors, 0);
    EXPECT_LE(parityErrors, charCount);
    // The text holds at most charCount characters (at least one) and
    // blanks after them.
    for (int i = std::max<int>(charCount, 1) + 1; i <= magcard::trackText.size(); ++i)
      ASSERT_EQ(magcard::trackText[i], ' ') << i;
  }

  // What the analyses print is not looked at.
  test_support::ConsoleSession console;
};

TEST_F(DecodingProperties, RandomStreamsOfEveryLengthAndDensity) {
  std::mt19937 random(20240611);
  for (const int set : {5, 7}) {
    useSet(set);
    for (int round = 0; round < 400; ++round) {
      const int length = std::uniform_int_distribution(0, 3000)(random);
      std::bernoulli_distribution one(std::uniform_real_distribution(0.0, 1.0)(random));
      std::string bits;
      for (int i = 0; i < length; ++i) bits += one(random) ? '1' : '0';
      checkStream(bits);
    }
  }
}

TEST_F(DecodingProperties, ExtremeStreams) {
  for (const int set : {5, 7}) {
    useSet(set);
    const std::string start =
        encoded(set == 7 ? "%" : ";").substr(20, static_cast<std::size_t>(set));
    const std::string end = encoded("?").substr(20, static_cast<std::size_t>(set));
    const std::string zeros(3000, '0');
    const std::string ones(3000, '1');
    const auto tail = [&](const std::string& prefix, const std::string& last) {
      return prefix.substr(0, 3000 - last.size()) + last;
    };
    checkStream(ones);
    checkStream(zeros);
    checkStream(tail(zeros, start));  // start sentinel in the very last bits
    checkStream(
        tail(zeros, start.substr(0, 2)));  // its first bits only, the rest beyond the buffer
    checkStream(tail(zeros, start.substr(0, start.find_last_of('1') +
                                                1)));  // its trailing zeros beyond the buffer
    checkStream(tail(zeros, start + end));             // a whole track at the very end
    checkStream(tail(ones, start + end));
    checkStream(start + zeros.substr(0, 3000 - 2 * start.size()) +
                end);  // from the first to the last bit
    checkStream(start + zeros.substr(0, 2999 - start.size()) +
                "1");  // an end sentinel cut off by the buffer
    std::string repeated;
    while (repeated.size() + start.size() <= 3000) repeated += start;
    checkStream(repeated);  // only start sentinels
  }
}

TEST_F(DecodingProperties, SwipesLongerThanTheBufferThroughTheCapture) {
  std::mt19937 random(7811);
  for (const int set : {5, 7}) {
    useSet(set);
    for (const std::size_t length : {3001u, 3500u, 6000u, 20000u}) {
      std::string bits;
      dos::StripeBits swipe;
      for (std::size_t i = 0; i < length; ++i) {
        swipe.push_back(static_cast<std::uint8_t>(random() % 2));
        bits += static_cast<char>('0' + swipe.back());
      }
      dos::SimStripeReader reader({swipe}, magcard::dataPort);
      reader.outByte(magcard::dataPort, 0x0F);
      dos::usePortDevice(&reader);
      dos::setKeyboardGate(&reader);
      console.setKeys("\n");
      EXPECT_TRUE(magcard::capture());
      dos::setKeyboardGate(nullptr);
      dos::usePortDevice(nullptr);

      ASSERT_EQ(sampleCount, magcard::captureCapacity + 1);
      checkDecoding(bits.substr(0, magcard::captureCapacity));
    }
  }
}

}  // namespace
