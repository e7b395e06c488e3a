#pragma once

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "magcard/stripe_signal/swipe_decoder.h"
#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/dos/sim/stripe_encoding.h"

// Helpers for decoder tests: known tracks, their signals and what the decoder makes of them.
// A test that uses them sees the decoder, the signal synthesis and the track sets as well.
namespace magcard::stripe_signal::decoder_tests {

using namespace magcard::stripe_signal;
using namespace magcard::stripe_signal::synthesis;
using dos::encodeTrack;
using dos::fiveBitSet;
using dos::sevenBitSet;
using dos::StripeCharacterSet;

inline std::vector<std::uint8_t> trackBits(const std::string& track,
                                           const StripeCharacterSet& set) {
  char bad = 0;
  return encodeTrack(track, set, bad).value();
}

// A track of random characters of the set, between its sentinels.
inline std::string randomTrack(std::mt19937& random, const StripeCharacterSet& set, int length) {
  const std::string characters =
      set.bitsPerChar == 5 ? "0123456789=" : "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ /^";
  std::string track(1, set.startSentinel);
  for (int i = 0; i < length; ++i) track += characters[random() % characters.size()];
  return track + set.endSentinel;
}

inline std::string text(const std::vector<std::uint8_t>& bits) {
  std::string s;
  for (const auto b : bits) s += static_cast<char>('0' + b);
  return s;
}

// The bits from the first 1 to the last: how many clocking zeros a swipe
// keeps depends on where the decoder learnt the cell.
inline std::string core(const std::vector<std::uint8_t>& bits) {
  const std::string s = text(bits);
  const auto first = s.find('1');
  return first == std::string::npos ? std::string() : s.substr(first, s.rfind('1') - first + 1);
}

inline std::vector<DecodedSwipe> decode(std::span<const float> samples, int sampleRate,
                                        std::size_t block = 4096) {
  std::vector<DecodedSwipe> swipes;
  SwipeDecoder decoder(sampleRate,
                       [&](DecodedSwipe&& swipe) { swipes.push_back(std::move(swipe)); });
  for (std::size_t at = 0; at < samples.size(); at += block)
    decoder.feed(samples.subspan(at, std::min(block, samples.size() - at)));
  decoder.finish();
  return swipes;
}

// The bits as they pass the head in the swipe's direction.
inline std::vector<std::uint8_t> passing(std::vector<std::uint8_t> bits, bool backward) {
  if (backward) std::reverse(bits.begin(), bits.end());
  return bits;
}

}  // namespace magcard::stripe_signal::decoder_tests
