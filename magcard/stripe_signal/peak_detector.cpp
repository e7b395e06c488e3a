#include "magcard/stripe_signal/peak_detector.h"

#include <algorithm>
#include <cmath>

namespace magcard::stripe_signal {

void PeakDetector::startLobe(float sample) {
  lobeSign_ = sample < 0.0f ? -1 : 1;
  extremumIndex_ = index_;
  extremum_ = sample;
  beforeExtremum_ = previous_;
  awaitingAfter_ = true;
}

Peak PeakDetector::lobePeak() const {
  // The vertex of the parabola through the extremum and its two neighbours.
  const float after = awaitingAfter_ ? extremum_ : afterExtremum_;
  const double curvature = double{beforeExtremum_} - 2.0 * extremum_ + after;
  double offset = 0.0;
  if (curvature != 0.0) offset = std::clamp(0.5 * (beforeExtremum_ - after) / curvature, -0.5, 0.5);
  return {static_cast<double>(extremumIndex_) + offset, std::fabs(extremum_)};
}

Peak PeakDetector::crossing(float sample) {
  if (awaitingAfter_) afterExtremum_ = sample;
  awaitingAfter_ = false;
  const Peak peak = lobePeak();
  startLobe(sample);
  return peak;
}

bool PeakDetector::flush(Peak& peak) {
  if (lobeSign_ == 0) return false;
  peak = lobePeak();
  lobeSign_ = 0;
  return true;
}

}  // namespace magcard::stripe_signal
