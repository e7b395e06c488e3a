// What --video, --fps, --speed and --video-every ask for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct VideoOptions {
  static constexpr int defaultFps = 25;
  static constexpr double defaultSpeed = 10;  // simulated seconds per second of video

  std::string file;  // empty: no video
  std::optional<int> fps;
  std::optional<double> speed;
  // Frames after every K ticks, like --frames, in place of frames on simulated time.
  std::optional<std::uint64_t> every;
  // Each pixel of the picture a K x K square of the video's.
  std::optional<int> zoom;
  // The time, the counts and a legend drawn into the frames (video_overlay.h).
  bool overlay = false;

  [[nodiscard]] int framesPerSecond() const { return fps.value_or(defaultFps); }
  [[nodiscard]] double simulatedSecondsPerSecond() const { return speed.value_or(defaultSpeed); }
  [[nodiscard]] int zoomFactor() const { return zoom.value_or(1); }
};
