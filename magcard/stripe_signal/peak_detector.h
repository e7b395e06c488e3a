#pragma once

#include <cmath>
#include <cstdint>

namespace magcard::stripe_signal {

// A flux reversal as the head shows it: the extremum of one lobe.
struct Peak {
  double time;   // in samples from the start of the stream, between samples
  float height;  // magnitude, above the threshold that admitted the lobe
};

// Finds the peaks of alternating sign that flux reversals give. A lobe starts
// where the signal passes the threshold with the sign opposite to the last
// lobe's and lasts until the next such crossing, so noise inside a lobe, even
// below the threshold and back, never makes two peaks of it; its extremum,
// refined between samples by a parabola, is the peak. A lobe that no opposite
// crossing follows within `hold` samples of its extremum is taken as it is (the
// last reversal of a swipe), and then a lobe of either sign may follow.
class PeakDetector {
 public:
  // Takes the next sample; true, with `peak` set, when a lobe has ended. Runs
  // for every sample, so it is inline; the rare steps are not.
  [[nodiscard]] bool add(float sample, float threshold, double hold, Peak& peak) {
    bool ended = false;
    const int sign = sample < 0.0f ? -1 : 1;
    if (lobeSign_ == 0) {
      if (std::fabs(sample) > threshold) startLobe(sample);
    } else if (sign != lobeSign_ && std::fabs(sample) > threshold) {
      peak = crossing(sample);
      ended = true;
    } else if (sign == lobeSign_ && std::fabs(sample) > std::fabs(extremum_)) {
      extremumIndex_ = index_;
      extremum_ = sample;
      beforeExtremum_ = previous_;
      awaitingAfter_ = true;
    } else {
      if (awaitingAfter_) afterExtremum_ = sample;
      awaitingAfter_ = false;
      if (static_cast<double>(index_ - extremumIndex_) > hold) {
        peak = lobePeak();
        ended = true;
        lobeSign_ = 0;
      }
    }
    previous_ = sample;
    ++index_;
    return ended;
  }
  // The lobe still open at the end of the stream.
  [[nodiscard]] bool flush(Peak& peak);

 private:
  void startLobe(float sample);
  // Ends the open lobe where the opposite one begins.
  [[nodiscard]] Peak crossing(float sample);
  [[nodiscard]] Peak lobePeak() const;

  std::int64_t index_ = 0;  // of the sample being added
  float previous_ = 0.0f;
  int lobeSign_ = 0;  // 0: no lobe open
  std::int64_t extremumIndex_ = 0;
  float extremum_ = 0.0f;
  float beforeExtremum_ = 0.0f;
  float afterExtremum_ = 0.0f;
  bool awaitingAfter_ = false;
};

}  // namespace magcard::stripe_signal
