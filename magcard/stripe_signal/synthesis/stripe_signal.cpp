/*
 * Builds a synthetic swipe from bits: they become flux reversals at half-cell positions, a speed
 * profile turns positions into sample times, and a Gaussian pulse is added at each reversal.
 * Low-pass smoothing follows, then noise scaled to the smoothed signal's power, then clipping; the
 * order matters, because the noise is neither smoothed nor counted in that power. The result
 * depends on the arguments alone, as the noise is seeded. A separate function converts samples to
 * 16 bits.
 */
#include "magcard/stripe_signal/synthesis/stripe_signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace magcard::stripe_signal::synthesis {

namespace {

// Positions along the stripe are in bit cells from its first edge; every
// reversal sits on a half cell, so the time table is kept per half cell.
constexpr int stepsPerHalfCell = 16;

struct Reversal {
  double position;  // in cells
  int sign;
};

// The sign flips at each reversal, whatever the bits. Bits 1, 0 give positions 0, 0.5, 1 and 2
// with signs +, -, +, -; the last closes the final cell.
std::vector<Reversal> reversalsOf(const std::vector<std::uint8_t>& bits) {
  std::vector<Reversal> reversals;
  int sign = 1;
  const auto add = [&](double position) {
    reversals.push_back({position, sign});
    sign = -sign;
  };
  for (std::size_t k = 0; k < bits.size(); ++k) {
    add(static_cast<double>(k));
    if (bits[k] != 0) add(static_cast<double>(k) + 0.5);
  }
  add(static_cast<double>(bits.size()));
  return reversals;
}

// Speed in cells per sample at a position.
struct SpeedProfile {
  double mean;
  double variation;
  double cycles;
  double phase;
  double length;

  [[nodiscard]] double at(double position) const {
    const double angle = 2.0 * std::numbers::pi * cycles * position / length + phase;
    // Half the variation goes to either side of the mean: 0.2 swings the speed between 0.9 and 1.1
    // times the mean.
    return mean * (1.0 + variation / 2.0 * std::sin(angle));
  }
};

// Time in samples at which each half cell passes the head, from the first edge.
std::vector<double> halfCellTimes(const SpeedProfile& speed, std::size_t cells) {
  // The entry for a position is at twice its value, with one more for the closing edge.
  std::vector<double> times(2 * cells + 1, 0.0);
  const double step = 0.5 / stepsPerHalfCell;
  double time = 0.0;
  for (std::size_t half = 1; half < times.size(); ++half) {
    const double from = static_cast<double>(half - 1) * 0.5;
    // Sums distance over speed, taking the speed at the middle of each small step. At a steady 32
    // samples per cell, a step of 1/32 cell adds one sample and a half cell 16.
    for (int s = 0; s < stepsPerHalfCell; ++s) time += step / speed.at(from + (s + 0.5) * step);
    times[half] = time;
  }
  return times;
}

double fade(double position, double length, const SwipeConditions& conditions) {
  const double fromEnd = std::min(position, length - position);
  // Testing for no fade first also keeps the division below from a zero divisor.
  if (conditions.fadeBits <= 0 || fromEnd >= conditions.fadeBits) return 1.0;
  const double rise = 0.5 * (1.0 - std::cos(std::numbers::pi * fromEnd / conditions.fadeBits));
  // With 16 fade cells and a floor of 0.2, the share is 0.2 at the edge, 0.6 eight cells in and 1
  // from the sixteenth on.
  return conditions.fadeFloor + (1.0 - conditions.fadeFloor) * rise;
}

void smooth(std::vector<float>& samples, double timeConstant) {
  if (timeConstant <= 0.0) return;
  // The time constant is in samples; after that many, a step has risen to about 63 % of its
  // height.
  const double k = 1.0 - std::exp(-1.0 / timeConstant);
  double state = 0.0;
  for (float& sample : samples) {
    state += k * (sample - state);
    sample = static_cast<float>(state);
  }
}

// Gaussian noise from the standard engine through Box-Muller, so that the same
// seed gives the same samples with every standard library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : engine_(seed) {}
  double next() {
    // Box-Muller yields two values from two uniform draws; the sine half is kept for the following
    // call.
    if (spare_) {
      spare_ = false;
      return second_;
    }
    const double u1 = uniform();
    const double u2 = uniform();
    const double radius = std::sqrt(-2.0 * std::log(u1));
    second_ = radius * std::sin(2.0 * std::numbers::pi * u2);
    spare_ = true;
    return radius * std::cos(2.0 * std::numbers::pi * u2);
  }

 private:
  // The half shifts the engine's 32-bit range strictly between 0 and 1, so the logarithm never
  // meets zero.
  double uniform() { return (static_cast<double>(engine_()) + 0.5) / 4294967296.0; }
  std::mt19937 engine_;
  bool spare_ = false;
  double second_ = 0.0;
};

}  // namespace

std::vector<float> swipeSignal(const std::vector<std::uint8_t>& bits,
                               const SwipeConditions& conditions) {
  std::vector<std::uint8_t> passing = bits;
  if (conditions.backward) std::reverse(passing.begin(), passing.end());
  const double length = static_cast<double>(passing.size());
  // A variation of at most 1.8 keeps the speed at a tenth of the mean or more, so times stay
  // finite and increasing. The length of at least 1 avoids dividing by zero when there are no
  // bits.
  const SpeedProfile speed{1.0 / conditions.samplesPerBit,
                           std::clamp(conditions.speedVariation, 0.0, 1.8), conditions.speedCycles,
                           conditions.speedPhase, std::max(length, 1.0)};
  const std::vector<double> times = halfCellTimes(speed, passing.size());
  const double silence = conditions.silenceSeconds * conditions.sampleRate;
  const auto total = static_cast<std::size_t>(2.0 * silence + times.back() + 1.0);
  std::vector<float> samples(total, 0.0f);

  double firstPulse = 0.0;
  double lastPulse = 0.0;
  for (const Reversal& reversal : reversalsOf(passing)) {
    const double centre = silence + times[static_cast<std::size_t>(reversal.position * 2.0)];
    // The width is fixed in cells, so a slower card gives longer pulses: 0.12 cells at 32 samples
    // per cell is a sigma of 3.84 samples.
    const double sigma = conditions.pulseWidth / speed.at(reversal.position);
    const double peak =
        reversal.sign * conditions.amplitude * fade(reversal.position, length, conditions);
    // Beyond six sigma a pulse is below 2e-8 of its peak, so it is cut there and kept within the
    // buffer.
    const auto from = static_cast<std::ptrdiff_t>(std::max(0.0, std::floor(centre - 6.0 * sigma)));
    const auto to = std::min(static_cast<std::ptrdiff_t>(total) - 1,
                             static_cast<std::ptrdiff_t>(std::ceil(centre + 6.0 * sigma)));
    for (std::ptrdiff_t n = from; n <= to; ++n) {
      const double d = (static_cast<double>(n) - centre) / sigma;
      samples[static_cast<std::size_t>(n)] += static_cast<float>(peak * std::exp(-0.5 * d * d));
    }
    if (firstPulse == 0.0) firstPulse = static_cast<double>(from);
    lastPulse = static_cast<double>(to);
  }
  smooth(samples, conditions.smoothing * conditions.samplesPerBit);

  if (std::isfinite(conditions.snrDb)) {
    // Power is averaged over the span of the pulses, as the silence around them would dilute it.
    // At 20 dB the noise power is a hundredth of it, so the deviation is a tenth of the signal's
    // RMS. The noise then covers the silence too.
    double power = 0.0;
    const auto from = static_cast<std::size_t>(firstPulse);
    const auto to = static_cast<std::size_t>(lastPulse);
    for (std::size_t n = from; n <= to; ++n) power += double{samples[n]} * samples[n];
    power /= static_cast<double>(to - from + 1);
    const double deviation = std::sqrt(power / std::pow(10.0, conditions.snrDb / 10.0));
    Noise noise(conditions.seed);
    for (float& sample : samples) sample += static_cast<float>(deviation * noise.next());
  }
  for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
  return samples;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(samples.size());
  // Clamping before scaling keeps the result within 16 bits: 1 gives 32767 and -1 gives -32767.
  for (const float sample : samples)
    pcm.push_back(
        static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
  return pcm;
}

}  // namespace magcard::stripe_signal::synthesis
