#include "platform/dos/sim/audio/offset_and_hum_filter.h"

#include <cmath>
#include <numbers>

namespace dos::audio {

namespace {

constexpr double offsetCutoffHz = 10.0;
constexpr double notchWidthHz = 8.0;
constexpr int humBlocksPerSecond = 50;  // 20 ms: a whole period of 50 Hz, 1.2 of 60 Hz

}  // namespace

OffsetAndHumFilter::Notch OffsetAndHumFilter::notchAt(double frequency, int sampleRate) {
  const double cosine = std::cos(2.0 * std::numbers::pi * frequency / sampleRate);
  const double radius = 1.0 - std::numbers::pi * notchWidthHz / sampleRate;
  // Scaled so that the gain far from the notch, at 0 Hz, is 1.
  const double gain = (1.0 - 2.0 * radius * cosine + radius * radius) / (2.0 - 2.0 * cosine);
  return {gain, -2.0 * cosine * gain, -2.0 * radius * cosine, radius * radius};
}

OffsetAndHumFilter::OffsetAndHumFilter(int sampleRate)
    : offsetBlock_{std::exp(-2.0 * std::numbers::pi * offsetCutoffHz / sampleRate)},
      notch50_(notchAt(50.0, sampleRate)),
      notch60_(notchAt(60.0, sampleRate)),
      withHum_(sampleRate, humBlocksPerSecond),
      withoutHum_(sampleRate, humBlocksPerSecond) {}

void OffsetAndHumFilter::closeBlock() {
  const double length = inBlock_;
  withHum_.addBlock(static_cast<float>(std::sqrt(squaresWithHum_ / length)));
  withoutHum_.addBlock(static_cast<float>(std::sqrt(squaresWithoutHum_ / length)));
  inBlock_ = 0;
  squaresWithHum_ = 0.0;
  squaresWithoutHum_ = 0.0;
  humHeard_ = withHum_.level() > (humHeard_ ? humStays : humComes) * withoutHum_.level();

  // After a swipe the states decay towards zero without reaching it, and
  // would end as denormals, slow on every sample of a long silence; this is
  // far below any sample that counts.
  const auto flush = [](double& state) {
    if (std::fabs(state) < 1e-20) state = 0.0;
  };
  for (double* state : {&offsetBlock_.previousIn, &offsetBlock_.previousOut, &notch50_.in1,
                        &notch50_.in2, &notch50_.out1, &notch50_.out2, &notch60_.in1, &notch60_.in2,
                        &notch60_.out1, &notch60_.out2})
    flush(*state);
}

}  // namespace dos::audio
