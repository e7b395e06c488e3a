#include "tools/formix-run/video/video_frame_schedule.h"

#include <cmath>

namespace {

// Beyond this many frames the count says only "more than any video holds".
constexpr double mostFrames = 4.0e18;

}  // namespace

VideoFrameSchedule VideoFrameSchedule::onSimulatedTime(int fps, double speed) {
  return {fps, speed, 0};
}

VideoFrameSchedule VideoFrameSchedule::onTicks(std::uint64_t every) { return {0, 0, every}; }

double VideoFrameSchedule::timeOf(std::uint64_t k) const {
  return static_cast<double>(k) * speed_ / fps_;
}

// The first frame from `next_` on whose time is not before `time` (with
// `inclusive`, not at or before it). An estimate and a few steps from it, not a
// walk from `next_`: one event may be due for millions of frames.
std::uint64_t VideoFrameSchedule::firstFrameAfter(double time, bool inclusive) const {
  const auto shows = [&](std::uint64_t k) {
    return inclusive ? timeOf(k) <= time : timeOf(k) < time;
  };
  const double estimate = std::floor(time * fps_ / speed_);
  if (!(estimate < mostFrames)) return static_cast<std::uint64_t>(mostFrames);
  std::uint64_t k =
      estimate > static_cast<double>(next_) ? static_cast<std::uint64_t>(estimate) : next_;
  while (k > next_ && !shows(k - 1)) --k;
  while (shows(k)) ++k;
  return k;
}

std::uint64_t VideoFrameSchedule::framesAfter(std::uint64_t number, double time, double nextTime) {
  if (every_ > 0) return number % every_ == 0 ? 1 : 0;
  // With nothing pending the colony stays as it is for ever: the video ends here.
  const std::uint64_t first = next_;
  next_ = std::isinf(nextTime) ? firstFrameAfter(time, true) : firstFrameAfter(nextTime, false);
  return next_ - first;
}
