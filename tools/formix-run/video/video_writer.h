// --video FILE: the colony window encoded by FFmpeg while the run goes, the
// container and codec chosen by the file's extension. The video is written
// under a temporary name beside FILE and takes FILE only once it is known to
// be whole (video_check.h), so FILE never holds a broken video and an older
// FILE stays as it was when the run fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/geometry.h"
#include "tools/common/run_observer.h"
#include "tools/common/video_options.h"
#include "tools/formix-run/video/encoder_feed.h"
#include "tools/formix-run/video/palette_frame.h"
#include "tools/formix-run/video/video_format.h"
#include "tools/formix-run/video/video_frame_schedule.h"
#include "tools/formix-run/video/video_overlay.h"
#include "tools/formix-run/video/video_temporary.h"

class VideoWriter : public PictureTaker {
 public:
  // More frames than this are refused unless forced: a plan of more is
  // nearly always a slip (--speed 0.0001), and would encode for days.
  static constexpr std::uint64_t mostFrames = 10'000'000;

  // The longest side of a video, the zoom's included.
  static constexpr int mostSide = 4096;

  // What of the run the video depends on.
  struct Run {
    std::uint64_t events = 0;     // its limit (unlimitedEvents: none), which bounds a plan on ticks
    std::optional<double> until;  // the simulated time it ends by, which bounds one on time
    bool force = false;           // take a plan beyond mostFrames
    bool coloursByState = false;  // the ants show their states, which the overlay names
  };

  VideoWriter(const VideoOptions& options, const Run& run);
  ~VideoWriter() override;  // a video not finished is given up
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // Checks the extension, the frame rate, the size of the pictures (when it
  // is given), the plan, FFmpeg and its encoder, and makes the temporary
  // file; false with the reason.
  [[nodiscard]] bool prepare(std::string& error, std::optional<gdi::Size> pictures = std::nullopt);
  bool pictureDue(const DispatchedEvent& event, double nextTime) override;
  bool takePicture(const gdi::Image& picture, std::string& error) override;
  // Finishes the video and, once it is whole, puts it under its name.
  bool runEnded(std::string& error) override;

  // Frames the encoder has taken.
  [[nodiscard]] std::uint64_t written() const { return feed_ ? feed_->sent() : 0; }
  // Processor seconds FFmpeg spent, once the video is finished.
  [[nodiscard]] double encodingSeconds() const {
    return feed_ ? feed_->encoder().cpuSeconds() : 0.0;
  }

 private:
  [[nodiscard]] bool startEncoder(gdi::Size size, std::string& error);
  // Once the encoder runs.
  [[nodiscard]] FfmpegProcess& encoder() { return feed_->encoder(); }
  [[nodiscard]] const FfmpegProcess& encoder() const { return feed_->encoder(); }
  // The picture as the video shows it: zoomed, with room for the overlay.
  [[nodiscard]] const gdi::Image& videoPicture(const gdi::Image& picture);
  [[nodiscard]] bool sendPicture(const gdi::Image& picture, std::uint64_t copies,
                                 std::string& error);
  [[nodiscard]] bool sendFrames(const unsigned char* bytes, std::size_t size, std::uint64_t copies,
                                std::string& error);
  [[nodiscard]] bool finishVideo(std::string& error);
  // The encoder showed no work after a stop signal: it is killed, the video given up.
  [[nodiscard]] bool givenUp(std::string& error);
  [[nodiscard]] std::string encoderFailure(const std::string& why) const;
  [[nodiscard]] bool takesSize(gdi::Size pictures, std::string& error);
  [[nodiscard]] gdi::Size zoomed(gdi::Size pictures) const;
  [[nodiscard]] std::string tooManyFrames(std::uint64_t frames, const std::string& when) const;
  // The plan's frames when they are known before the run; none otherwise.
  [[nodiscard]] std::optional<std::uint64_t> plannedFrames() const;
  // Says why with the option's name and marks the video failed: always false.
  [[nodiscard]] bool fail(const std::string& why, std::string& error);

  VideoOptions options_;
  Run run_;
  const VideoFormat* format_ = nullptr;
  VideoFrameSchedule schedule_;
  std::uint64_t due_ = 0;     // copies of the next picture wanted
  std::uint64_t pushed_ = 0;  // frames handed to the feed
  double dueTime_ = 0;        // the simulated time of the event they follow
  gdi::Size pictures_;        // as the run takes them, once the encoder runs
  gdi::Image shown_;          // a picture zoomed, or with the overlay over it
  std::optional<VideoOverlay> overlay_;
  std::vector<unsigned char> frame_;
  PaletteFrame palette_;
  VideoTemporary file_;              // the video beside its name until it is whole
  std::optional<EncoderFeed> feed_;  // once the encoder runs
  bool failed_ = false;
};
