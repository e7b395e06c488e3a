#include "magcard/stripe_signal/noise_floor.h"

#include <algorithm>
#include <cmath>

namespace magcard::stripe_signal {

NoiseFloor::NoiseFloor(int sampleRate, int blocksPerSecond)
    : blockLength_(std::max(1, sampleRate / blocksPerSecond)),
      blocksPerSegment_(blocksPerSecond / 10) {}

void NoiseFloor::closeBlock() {
  addBlock(static_cast<float>(std::sqrt(squares_ / blockLength_)));
  inBlock_ = 0;
  squares_ = 0.0;
}

void NoiseFloor::addBlock(float rms) {
  auto& current = segmentMinima_[static_cast<std::size_t>(segment_)];
  current = blocksInSegment_ == 0 ? rms : std::min(current, rms);
  segmentsFilled_ = std::max(segmentsFilled_, segment_ + 1);
  if (++blocksInSegment_ == blocksPerSegment_) {
    blocksInSegment_ = 0;
    segment_ = (segment_ + 1) % segmentCount;
  }
  // The segment about to be reused no longer counts once it starts over.
  level_ = rms;
  for (int s = 0; s < segmentsFilled_; ++s) {
    if (s == segment_ && blocksInSegment_ == 0 && segmentsFilled_ == segmentCount) continue;
    level_ = std::min(level_, segmentMinima_[static_cast<std::size_t>(s)]);
  }
}

}  // namespace magcard::stripe_signal
