#include "tools/formix-run/video_frame_schedule.h"

#include <cmath>

VideoFrameSchedule VideoFrameSchedule::onSimulatedTime(int fps, double speed) {
  return {fps, speed, 0};
}

VideoFrameSchedule VideoFrameSchedule::onTicks(std::uint64_t every) { return {0, 0, every}; }

double VideoFrameSchedule::timeOf(std::uint64_t k) const {
  return static_cast<double>(k) * speed_ / fps_;
}

std::uint64_t VideoFrameSchedule::framesAfter(std::uint64_t number, double time, double nextTime) {
  if (every_ > 0) return number % every_ == 0 ? 1 : 0;
  // With nothing pending the colony stays as it is for ever: the video ends here.
  const bool lastEvent = std::isinf(nextTime);
  const std::uint64_t first = next_;
  while (lastEvent ? timeOf(next_) <= time : timeOf(next_) < nextTime) ++next_;
  return next_ - first;
}
