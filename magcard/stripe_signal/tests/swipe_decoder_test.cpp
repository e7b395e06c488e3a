// The decoder on generated swipes: a table of conditions that must decode
// exactly, and streams that hold no swipe.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "magcard/stripe_signal/tests/decoder_tests.h"

namespace {

using namespace magcard::stripe_signal::decoder_tests;

constexpr double noNoise = std::numeric_limits<double>::infinity();

// What a condition changes from the generator's defaults.
struct Condition {
  const char* name;
  double snrDb = 20;
  double speedVariation = 0;
  double samplesPerBit = 32;
  int sampleRate = 48000;
  double amplitude = 0.5;
  double speedCycles = 1;
  int bitsPerChar = 5;
  int trackLength = 37;  // characters between the sentinels
  // What a bare head on a cheap input adds: a DC offset and mains hum, of full scale.
  double offset = 0;
  double hum = 0;
  double humHz = 50;

  [[nodiscard]] SwipeConditions conditions() const {
    SwipeConditions c;
    c.snrDb = snrDb;
    c.speedVariation = speedVariation;
    c.samplesPerBit = samplesPerBit;
    c.sampleRate = sampleRate;
    c.amplitude = amplitude;
    c.speedCycles = speedCycles;
    // A slow swipe fades over a long time: the burst before it must end first.
    c.silenceSeconds = std::max(0.1, 0.3 * samplesPerBit / sampleRate * 100);
    return c;
  }
};

void PrintTo(const Condition& condition, std::ostream* os) { *os << condition.name; }

class ExactDecoding : public ::testing::TestWithParam<Condition> {};

// Eight random tracks, four of them swiped backward, each with its own noise
// and speed profile: every one decodes to exactly the bits of the card.
TEST_P(ExactDecoding, EverySwipeGivesTheCardsBits) {
  const Condition& condition = GetParam();
  const dos::StripeCharacterSet& set = condition.bitsPerChar == 7 ? sevenBitSet : fiveBitSet;
  std::mt19937 random(11);
  for (int i = 0; i < 8; ++i) {
    SwipeConditions c = condition.conditions();
    c.backward = i % 2 == 1;
    c.seed = static_cast<std::uint32_t>(i + 1);
    c.speedPhase = 0.8 * i;
    const auto bits = trackBits(randomTrack(random, set, condition.trackLength), set);
    auto samples = swipeSignal(bits, c);
    for (std::size_t n = 0; n < samples.size(); ++n) {
      const double t = static_cast<double>(n) / c.sampleRate;
      const double added = condition.offset +
                           condition.hum * std::sin(2 * std::numbers::pi * condition.humHz * t + i);
      samples[n] = std::clamp(static_cast<float>(samples[n] + added), -1.0f, 1.0f);
    }
    const auto swipes = decode(samples, c.sampleRate);
    ASSERT_EQ(swipes.size(), 1u) << "swipe " << i;
    EXPECT_EQ(core(swipes[0].bits), core(passing(bits, c.backward))) << "swipe " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    , ExactDecoding,
    ::testing::Values(
        Condition{.name = "Clean", .snrDb = noNoise},
        Condition{.name = "Track2At20dBWith30PercentSpeedVariation", .speedVariation = 0.3},
        Condition{.name = "Track1At20dBWith30PercentSpeedVariation",
                  .speedVariation = 0.3,
                  .samplesPerBit = 11,
                  .bitsPerChar = 7,
                  .trackLength = 76},
        Condition{.name = "Track2At10dB", .snrDb = 10, .speedVariation = 0.3},
        Condition{.name = "SpeedHalvingAndDoublingAlongTheCard",
                  .snrDb = 30,
                  .speedVariation = 1.2,
                  .speedCycles = 2},
        Condition{.name = "FastSwipeFiveSamplesABit",
                  .snrDb = 25,
                  .samplesPerBit = 5,
                  .bitsPerChar = 7,
                  .trackLength = 76},
        Condition{.name = "SlowSwipeTenMillisecondsABit", .samplesPerBit = 480, .trackLength = 20},
        Condition{.name = "QuietHead", .amplitude = 0.01},
        Condition{.name = "NearlyClipped", .amplitude = 0.95},
        Condition{.name = "TelephoneRate", .samplesPerBit = 8, .sampleRate = 8000},
        Condition{.name = "StudioRate",
                  .speedVariation = 0.3,
                  .samplesPerBit = 128,
                  .sampleRate = 192000,
                  .bitsPerChar = 7,
                  .trackLength = 76},
        Condition{.name = "ShortestTrack", .trackLength = 0}),
    [](const auto& test) { return std::string(test.param.name); });

// Track 2 and track 1 at 20 dB with 30 % speed variation, as above, under the
// offsets and the hum of a bare head on a cheap input: still every swipe.
INSTANTIATE_TEST_SUITE_P(
    OffsetAndHum, ExactDecoding,
    ::testing::Values(Condition{.name = "Track2Offset0_1", .speedVariation = 0.3, .offset = 0.1},
                      Condition{.name = "Track2Offset0_3", .speedVariation = 0.3, .offset = -0.3},
                      Condition{.name = "Track2Hum0_1At50Hz", .speedVariation = 0.3, .hum = 0.1},
                      Condition{.name = "Track2Hum0_1At60HzAndOffset0_3",
                                .speedVariation = 0.3,
                                .offset = 0.3,
                                .hum = 0.1,
                                .humHz = 60},
                      Condition{.name = "Track1Offset0_3",
                                .speedVariation = 0.3,
                                .samplesPerBit = 11,
                                .bitsPerChar = 7,
                                .trackLength = 76,
                                .offset = 0.3},
                      Condition{.name = "Track1Hum0_05At60Hz",
                                .speedVariation = 0.3,
                                .samplesPerBit = 11,
                                .bitsPerChar = 7,
                                .trackLength = 76,
                                .hum = 0.05,
                                .humHz = 60},
                      Condition{.name = "Track1Hum0_1At50HzAndOffset0_1",
                                .speedVariation = 0.3,
                                .samplesPerBit = 11,
                                .bitsPerChar = 7,
                                .trackLength = 76,
                                .offset = -0.1,
                                .hum = 0.1},
                      Condition{.name = "Track1Hum0_1At60Hz",
                                .speedVariation = 0.3,
                                .samplesPerBit = 11,
                                .bitsPerChar = 7,
                                .trackLength = 76,
                                .hum = 0.1,
                                .humHz = 60},
                      // The quiet head's swipe under an offset of ten times its peaks.
                      Condition{.name = "QuietHeadOffset0_05", .amplitude = 0.01, .offset = 0.05},
                      // Hum on a swipe slow enough that the notches are near its own rhythm.
                      Condition{.name = "SlowSwipeHum0_05At60Hz",
                                .samplesPerBit = 240,
                                .trackLength = 20,
                                .hum = 0.05,
                                .humHz = 60}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SwipeDecoder, SwipesSeparatedBySilenceComeOneByOneAndInOrder) {
  SwipeConditions c;
  c.snrDb = 25;
  c.silenceSeconds = 0.2;
  const auto first = trackBits(";1234567890?", fiveBitSet);
  const auto second = trackBits("%ABC?", sevenBitSet);
  auto samples = swipeSignal(first, c);
  c.backward = true;
  const auto later = swipeSignal(second, c);
  samples.insert(samples.end(), later.begin(), later.end());

  const auto swipes = decode(samples, c.sampleRate);
  ASSERT_EQ(swipes.size(), 2u);
  EXPECT_EQ(core(swipes[0].bits), core(first));
  EXPECT_EQ(core(swipes[1].bits), core(passing(second, true)));
  EXPECT_NEAR(swipes[0].startSeconds, 0.2, 0.01);
  EXPECT_GT(swipes[1].startSeconds, swipes[0].endSeconds + 0.3);
}

TEST(SwipeDecoder, TheBlocksTheSamplesComeInMakeNoDifference) {
  SwipeConditions c;
  c.snrDb = 15;
  c.speedVariation = 0.4;
  const auto samples = swipeSignal(trackBits(";4000123412341234=2912?", fiveBitSet), c);
  const auto whole = decode(samples, c.sampleRate, samples.size());
  ASSERT_EQ(whole.size(), 1u);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
    const auto pieces = decode(samples, c.sampleRate, block);
    ASSERT_EQ(pieces.size(), 1u) << block;
    EXPECT_EQ(pieces[0].bits, whole[0].bits) << block;
    EXPECT_EQ(pieces[0].startSeconds, whole[0].startSeconds) << block;
  }
}

// Streams of ten seconds that hold no swipe.
TEST(SwipeDecoder, NoiseSilenceAndTonesGiveNoSwipe) {
  constexpr int rate = 48000;
  std::mt19937 random(5);
  std::normal_distribution<float> gauss(0.0f, 1.0f);
  const auto stream = [&](auto sample) {
    std::vector<float> samples(10 * rate);
    for (std::size_t n = 0; n < samples.size(); ++n) samples[n] = sample(n);
    return samples;
  };
  const std::pair<const char*, std::vector<float>> cases[] = {
      {"digital silence", stream([](std::size_t) { return 0.0f; })},
      {"quiet noise", stream([&](std::size_t) { return 0.001f * gauss(random); })},
      {"loud noise", stream([&](std::size_t) { return 0.3f * gauss(random); })},
      {"clipped noise", stream([&](std::size_t) { return gauss(random) > 0 ? 1.0f : -1.0f; })},
      // Bursts of clipped noise after silence, where the noise floor is still low.
      {"noise bursts", stream([&](std::size_t n) {
         return n % rate < rate / 4 ? std::clamp(gauss(random), -1.0f, 1.0f)
                                    : 1e-4f * gauss(random);
       })},
      // Steady reversals are clocking zeros without data.
      {"a tone",
       stream([](std::size_t n) { return 0.5f * std::sin(0.2f * static_cast<float>(n)); })},
  };
  for (const auto& [name, samples] : cases) EXPECT_EQ(decode(samples, rate).size(), 0u) << name;
}

}  // namespace
