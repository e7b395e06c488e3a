#include "magcard/stripe_signal/offset_and_hum_filter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace magcard::stripe_signal {

namespace {

constexpr double offsetCutoffHz = 10.0;
constexpr double notchWidthHz = 8.0;
// Wider where hum is told, so that the comparison settles within 20 ms.
constexpr double lookNotchWidthHz = 20.0;
constexpr int looksPerSecond = 4000;
constexpr int humBlocksPerSecond = 50;  // 20 ms: a whole period of 50 Hz, 1.2 of 60 Hz

// Far below any sample that counts. The states of the filters decay towards
// zero without reaching it, and would end as denormals, slow on every sample
// of a long silence.
void flush(double& state) {
  if (std::fabs(state) < 1e-20) state = 0.0;
}

}  // namespace

OffsetAndHumFilter::Notch OffsetAndHumFilter::notchAt(double frequency, double width,
                                                      double sampleRate) {
  const double cosine = std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
  const double radius = 1.0 - std::numbers::pi * width / sampleRate;
  // Scaled so that the gain far from the notch, at 0 Hz, is 1.
  const double gain = (1.0 - 2.0 * radius * cosine + radius * radius) / (2.0 - 2.0 * cosine);
  return {gain, -2.0 * cosine * gain, -2.0 * radius * cosine, radius * radius};
}

OffsetAndHumFilter::OffsetAndHumFilter(int sampleRate)
    : offsetBlock_{std::exp(-2.0 * std::numbers::pi * offsetCutoffHz / sampleRate)},
      notch50_(notchAt(50.0, notchWidthHz, sampleRate)),
      notch60_(notchAt(60.0, notchWidthHz, sampleRate)),
      lookEvery_(std::max(1, sampleRate / looksPerSecond)),
      lookNotch50_(notchAt(50.0, lookNotchWidthHz, static_cast<double>(sampleRate) / lookEvery_)),
      lookNotch60_(notchAt(60.0, lookNotchWidthHz, static_cast<double>(sampleRate) / lookEvery_)),
      blockLength_(std::max(1, sampleRate / lookEvery_ / humBlocksPerSecond)),
      withHum_(sampleRate, humBlocksPerSecond),
      withoutHum_(sampleRate, humBlocksPerSecond),
      blocksToWarm_(2 * humBlocksPerSecond) {}

void OffsetAndHumFilter::look(double level) {
  sinceLook_ = 0;
  const double dehummed = lookNotch60_.filter(lookNotch50_.filter(level));
  squaresWithHum_ += level * level;
  squaresWithoutHum_ += dehummed * dehummed;
  if (++inBlock_ == blockLength_) closeBlock();
}

void OffsetAndHumFilter::closeBlock() {
  withHum_.addBlock(static_cast<float>(std::sqrt(squaresWithHum_ / inBlock_)));
  withoutHum_.addBlock(static_cast<float>(std::sqrt(squaresWithoutHum_ / inBlock_)));
  inBlock_ = 0;
  squaresWithHum_ = 0.0;
  squaresWithoutHum_ = 0.0;
  const bool heard = withHum_.level() > (humHeard_ ? humStays : humComes) * withoutHum_.level();
  if (notchesWarming_ && --blocksToWarm_ == 0) notchesWarming_ = false;
  // Later the notches start afresh each time hum comes, and settle within
  // some 100 ms.
  if (heard && !humHeard_ && !notchesWarming_) {
    notch50_.clear();
    notch60_.clear();
  }
  humHeard_ = heard;
  for (double* state : {&offsetBlock_.previousIn, &offsetBlock_.previousOut, &notch50_.in1,
                        &notch50_.in2, &notch50_.out1, &notch50_.out2, &notch60_.in1, &notch60_.in2,
                        &notch60_.out1, &notch60_.out2, &lookNotch50_.in1, &lookNotch50_.in2,
                        &lookNotch50_.out1, &lookNotch50_.out2, &lookNotch60_.in1,
                        &lookNotch60_.in2, &lookNotch60_.out1, &lookNotch60_.out2})
    flush(*state);
}

}  // namespace magcard::stripe_signal
