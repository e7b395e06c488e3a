#pragma once

#include <cstdint>
#include <limits>
#include <vector>

// The audio a bare magnetic read head gives when a card passes it: a pulse of
// alternating sign at every flux reversal (one at each bit cell's edge, one
// more in the middle of a cell for a 1), shaped and smoothed, with noise, a
// speed that changes along the card and an amplitude that falls off at the
// ends of the stripe. Made for testing the decoder against known swipes.
namespace magcard::stripe_signal::synthesis {

struct SwipeConditions {
  int sampleRate = 48000;
  double samplesPerBit = 32.0;  // mean length of a bit cell
  // (fastest - slowest) / mean speed along the card; the speed follows a sine
  // over `speedCycles` periods from one end of the stripe to the other.
  double speedVariation = 0.0;
  double speedCycles = 1.0;
  double speedPhase = 0.0;  // radians
  // Mean signal power over the swipe to noise power; infinity: no noise.
  double snrDb = std::numeric_limits<double>::infinity();
  bool backward = false;        // the card passes the head from its other end
  double amplitude = 0.5;       // full-strength pulse peak, of full scale
  double pulseWidth = 0.12;     // Gaussian sigma of a pulse, in bit cells
  double smoothing = 0.05;      // time constant of a one-pole low-pass, in bit cells
  int fadeBits = 16;            // cells over which the amplitude rises and falls
  double fadeFloor = 0.2;       // share of the amplitude at the stripe's very ends
  double silenceSeconds = 0.1;  // before and after the swipe
  std::uint32_t seed = 1;       // of the noise
};

// Samples in -1..1 for the bits in the order a forward swipe passes them.
[[nodiscard]] std::vector<float> swipeSignal(const std::vector<std::uint8_t>& bits,
                                             const SwipeConditions& conditions);

// Full-scale 16-bit samples, clipped.
[[nodiscard]] std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);

}  // namespace magcard::stripe_signal::synthesis
