// When the frames of a video fall due. On simulated time, frame k (from 0)
// shows the colony as it is after the last event at or before k * speed / fps,
// so the video runs at an even pace whatever the events' spacing; on ticks,
// one frame follows every K-th event, as --frames does.
#pragma once

#include <cstdint>

class VideoFrameSchedule {
 public:
  [[nodiscard]] static VideoFrameSchedule onSimulatedTime(int fps, double speed);
  [[nodiscard]] static VideoFrameSchedule onTicks(std::uint64_t every);

  // How many frames show the colony as it is after event `number` at `time`,
  // the next pending event being due at `nextTime` (infinity when none is):
  // on simulated time, the frames not shown yet that fall before `nextTime`
  // (all of them show this picture), or with nothing pending, those at or
  // before `time`; on ticks, one for every K-th event.
  [[nodiscard]] std::uint64_t framesAfter(std::uint64_t number, double time, double nextTime);

  // The simulated time that frame k shows, on simulated time.
  [[nodiscard]] double timeOf(std::uint64_t k) const;
  // The frames due so far: those shown and those the last call added.
  [[nodiscard]] std::uint64_t planned() const { return next_; }
  [[nodiscard]] bool onTicks() const { return every_ > 0; }

 private:
  [[nodiscard]] std::uint64_t firstFrameAfter(double time, bool inclusive) const;

  VideoFrameSchedule(int fps, double speed, std::uint64_t every)
      : fps_(fps), speed_(speed), every_(every) {}

  int fps_;
  double speed_;
  std::uint64_t every_;     // 0: on simulated time
  std::uint64_t next_ = 0;  // the first frame not shown yet
};
