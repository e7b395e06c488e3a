#include "platform/dos/audio/peak_detector.h"

#include <algorithm>
#include <cmath>

namespace dos::audio {

namespace {
int signOf(float sample) { return sample < 0.0f ? -1 : 1; }
}  // namespace

void PeakDetector::startLobe(float sample) {
  lobeSign_ = signOf(sample);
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

bool PeakDetector::add(float sample, float threshold, double hold, Peak& peak) {
  bool ended = false;
  if (lobeSign_ == 0) {
    if (std::fabs(sample) > threshold) startLobe(sample);
  } else if (signOf(sample) != lobeSign_ && std::fabs(sample) > threshold) {
    if (awaitingAfter_) afterExtremum_ = sample;
    awaitingAfter_ = false;
    peak = lobePeak();
    ended = true;
    startLobe(sample);
  } else if (signOf(sample) == lobeSign_ && std::fabs(sample) > std::fabs(extremum_)) {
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

bool PeakDetector::flush(Peak& peak) {
  if (lobeSign_ == 0) return false;
  peak = lobePeak();
  lobeSign_ = 0;
  return true;
}

}  // namespace dos::audio
