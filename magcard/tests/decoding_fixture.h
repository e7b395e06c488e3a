#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "magcard/capture.h"
#include "magcard/configuration.h"
#include "magcard/decoding.h"
#include "magcard/reader_device.h"
#include "platform/dos/sim/stripe_encoding.h"

// Puts bits into the capture buffers as a capture would, in either set.
class Decoding : public ::testing::Test {
 protected:
  static void useSet(int bits) {
    const char* const argv[] = {"magcard", bits == 7 ? "c7" : "c5"};
    magcard::configure(2, argv);
  }
  // '0'/'1' characters; the capture's sample count follows their number.
  static void captured(std::string_view bits) {
    magcard::clockBits.fill(0);
    magcard::dataBits.fill(0);
    int i = 0;
    for (const char b : bits) magcard::dataBits[++i] = static_cast<std::uint8_t>(b - '0');
    magcard::sampleCount = static_cast<std::int16_t>(i + 1);
  }
  // The bits a card with this track carries, in the configured set.
  static std::string encoded(std::string_view track) {
    char bad = 0;
    const auto bits = dos::encodeTrack(track, magcard::configuredCharacterSet(), bad);
    EXPECT_TRUE(bits) << "bad character " << bad;
    std::string text;
    for (const auto b : bits.value_or(dos::StripeBits{})) text += static_cast<char>('0' + b);
    return text;
  }
  // Everything the dialogue runs on a capture.
  static void decode() {
    magcard::findSentinels();
    if (magcard::startPosition < 1) return;
    magcard::decodeCharacters();
    magcard::makeText();
  }
  static std::string text(int count) {
    std::string t;
    for (int i = 1; i <= count; ++i) t += magcard::trackText[i];
    return t;
  }
};
