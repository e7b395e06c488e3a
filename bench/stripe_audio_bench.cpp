// The stripe decoder under harder and harder conditions: the share of swipes
// decoded to exactly the card's bits (counter "exact"), per signal-to-noise
// ratio, speed variation along the card and track density, and its speed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "magcard/stripe_signal/swipe_decoder.h"
#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/dos/sim/stripe_encoding.h"

namespace {

using namespace magcard::stripe_signal;
using namespace magcard::stripe_signal::synthesis;

constexpr int swipesPerCondition = 40;

struct Case {
  std::vector<float> samples;
  std::string expected;  // from the first 1 to the last, as they passed
};

std::string core(const std::vector<std::uint8_t>& bits) {
  std::string s;
  for (const auto b : bits) s += static_cast<char>('0' + b);
  const auto first = s.find('1');
  return first == std::string::npos ? std::string() : s.substr(first, s.rfind('1') - first + 1);
}

// Track 2 (5-bit set, 40 characters at 32 samples a bit) or track 1 (7-bit
// set, 79 characters at 11 samples a bit), every other swipe backward.
std::vector<Case> cases(double snrDb, double variation, int bitsPerChar) {
  const dos::StripeCharacterSet& set = bitsPerChar == 7 ? dos::sevenBitSet : dos::fiveBitSet;
  const std::string characters =
      bitsPerChar == 7 ? "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /^" : "0123456789=";
  std::mt19937 random(17);
  std::vector<Case> all;
  for (int i = 0; i < swipesPerCondition; ++i) {
    std::string track(1, set.startSentinel);
    for (int k = 0; k < (bitsPerChar == 7 ? 76 : 37); ++k)
      track += characters[random() % characters.size()];
    track += '?';
    char bad = 0;
    auto bits = dos::encodeTrack(track, set, bad).value();
    SwipeConditions c;
    c.snrDb = snrDb;
    c.speedVariation = variation;
    c.samplesPerBit = bitsPerChar == 7 ? 11 : 32;
    c.speedPhase = 0.7 * i;
    c.backward = i % 2 == 1;
    c.seed = static_cast<std::uint32_t>(i + 1);
    Case one{swipeSignal(bits, c), {}};
    if (c.backward) std::reverse(bits.begin(), bits.end());
    one.expected = core(bits);
    all.push_back(std::move(one));
  }
  return all;
}

void exactShare(benchmark::State& state) {
  const auto all =
      cases(static_cast<double>(state.range(0)), static_cast<double>(state.range(1)) / 100.0,
            static_cast<int>(state.range(2)));
  int exact = 0;
  std::int64_t samples = 0;
  for (auto _ : state) {
    exact = 0;
    for (const Case& one : all) {
      std::vector<DecodedSwipe> swipes;
      SwipeDecoder decoder(48000, [&](DecodedSwipe&& s) { swipes.push_back(std::move(s)); });
      decoder.feed(one.samples);
      decoder.finish();
      exact += swipes.size() == 1 && core(swipes[0].bits) == one.expected;
      samples += static_cast<std::int64_t>(one.samples.size());
    }
    benchmark::DoNotOptimize(exact);
  }
  state.counters["exact"] = static_cast<double>(exact) / swipesPerCondition;
  state.SetItemsProcessed(samples);
}

void conditions(benchmark::internal::Benchmark* b) {
  b->ArgNames({"snr_db", "speed_variation_pct", "set"});
  for (const int set : {5, 7})
    for (const int variation : {0, 30, 60, 100})
      for (const int snr : {30, 20, 16, 13, 10, 8, 6}) b->Args({snr, variation, set});
}

BENCHMARK(exactShare)->Apply(conditions)->Unit(benchmark::kMillisecond)->Iterations(3);

// A long recording without swipes, the usual case between cards.
void noiseThroughput(benchmark::State& state) {
  std::mt19937 random(1);
  std::normal_distribution<float> gauss(0.0f, 0.01f);
  std::vector<float> samples(48000 * 10);
  for (float& s : samples) s = gauss(random);
  for (auto _ : state) {
    int found = 0;
    SwipeDecoder decoder(48000, [&](DecodedSwipe&&) { ++found; });
    decoder.feed(samples);
    decoder.finish();
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(samples.size()));
}

BENCHMARK(noiseThroughput)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
