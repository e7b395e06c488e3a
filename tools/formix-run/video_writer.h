// --video FILE: the colony window encoded by FFmpeg while the run goes, the
// container and codec chosen by the file's extension. The video is written
// under a temporary name beside FILE and renamed to FILE once FFmpeg has
// finished it, so FILE never holds a broken video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/common/whole_file.h"
#include "tools/formix-run/encoder_feed.h"
#include "tools/formix-run/ffmpeg_process.h"
#include "tools/formix-run/palette_frame.h"
#include "tools/formix-run/run_observer.h"
#include "tools/formix-run/video_format.h"
#include "tools/formix-run/video_frame_schedule.h"
#include "tools/formix-run/video_options.h"

class VideoWriter : public PictureTaker {
 public:
  explicit VideoWriter(const VideoOptions& options);
  ~VideoWriter() override;  // a video not finished is given up
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Checks the extension, FFmpeg and its encoder, and makes the temporary
  // file; false with the reason.
  [[nodiscard]] bool prepare(std::string& error);
  bool pictureDue(const DispatchedEvent& event, double nextTime) override;
  bool takePicture(const gdi::Image& picture, std::string& error) override;
  // Finishes the video and puts it under its name.
  bool runEnded(std::string& error) override;

  [[nodiscard]] std::uint64_t written() const { return written_; }
  // Processor seconds FFmpeg spent, once the video is finished.
  [[nodiscard]] double encodingSeconds() const { return ffmpeg_.cpuSeconds(); }

 private:
  [[nodiscard]] bool startEncoder(int width, int height, std::string& error);
  [[nodiscard]] bool sendFrames(const unsigned char* bytes, std::size_t size, std::string& error);
  [[nodiscard]] std::string encoderFailure(const std::string& why) const;
  // Says why with the option's name and marks the video failed: always false.
  [[nodiscard]] bool fail(const std::string& why, std::string& error);

  VideoOptions options_;
  const VideoFormat* format_ = nullptr;
  VideoFrameSchedule schedule_;
  std::uint64_t due_ = 0;  // copies of the next picture wanted
  std::uint64_t written_ = 0;
  int width_ = 0, height_ = 0;  // of the pictures, once the encoder runs
  std::vector<unsigned char> frame_;
  PaletteFrame palette_;
  WholeFile file_;                   // the video beside its name until FFmpeg has finished it
  FfmpegProcess ffmpeg_;             // after file_: ends before the temporary file is removed
  std::optional<EncoderFeed> feed_;  // after ffmpeg_, which it sends to
  bool failed_ = false;
};
