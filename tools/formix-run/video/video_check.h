// Whether a video that FFmpeg says it finished is whole. Its exit code alone
// proves nothing: this FFmpeg ends with 0 after "Error writing trailer ...: No
// space left on device". So the video counts as whole only when FFmpeg's
// messages name no failed write, the file holds every byte its progress
// report says it wrote, and ffprobe reads it to its end with every frame sent
// and the duration they make.
#pragma once

#include <cstdint>
#include <string>

struct VideoPromise {
  std::uint64_t frames;  // sent to the encoder
  int fps;
};

// The write that failed, as FFmpeg's messages tell it: "No space left on
// device", "Error writing trailer ..."; empty when none did.
[[nodiscard]] std::string failedWriteIn(const std::string& messages);

// Whether the file at `path` holds `reportedSize` bytes and ffprobe finds in
// it what `promise` says; false with the reason.
[[nodiscard]] bool videoIsWhole(const std::string& path, std::uint64_t reportedSize,
                                const VideoPromise& promise, std::string& error);
