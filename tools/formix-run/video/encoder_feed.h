// The encoder (an FFmpeg child) and the frames on their way to it, sent by a
// thread of their own: the run goes on painting the next frames while FFmpeg
// takes the last ones. At most `depth` frames wait; then the run waits for the
// encoder. A stop signal ends the sending after the frame being sent, even
// among the copies of one picture: the video then ends with the frames sent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/formix-run/video/ffmpeg_process.h"

class EncoderFeed {
 public:
  EncoderFeed() = default;
  // Gives up an encoder not finished: kills it, so that a send the thread is
  // blocked in fails, then ends the thread.
  ~EncoderFeed();
  EncoderFeed(const EncoderFeed&) = delete;
  EncoderFeed& operator=(const EncoderFeed&) = delete;

  // Starts the encoder with `arguments` (FfmpegProcess::start) and the thread
  // that sends to it; false with the reason.
  [[nodiscard]] bool start(const std::vector<std::string>& arguments, std::size_t depth,
                           std::string& error);

  // Queues `copies` of the frame; false once a send has failed (the encoder
  // stopped reading), and then nothing more is sent. After a stop signal the
  // frame is dropped.
  [[nodiscard]] bool push(const unsigned char* bytes, std::size_t size, std::uint64_t copies);
  // Waits until every queued frame is sent (or the sending stopped) and ends
  // the thread; false when a send failed.
  [[nodiscard]] bool close();
  // Frames the encoder has taken whole.
  [[nodiscard]] std::uint64_t sent() const { return sent_; }
  // To finish or give up the encoder once the feed is closed, and read what it did.
  [[nodiscard]] FfmpegProcess& encoder() { return encoder_; }
  [[nodiscard]] const FfmpegProcess& encoder() const { return encoder_; }

 private:
  struct Frame {
    std::vector<unsigned char> bytes;
    std::uint64_t copies = 0;
  };

  void sendAll();

  FfmpegProcess encoder_;
  std::size_t depth_ = 1;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> waiting_;
  std::vector<std::vector<unsigned char>> spare_;  // buffers of frames sent, to be filled again
  bool closing_ = false;
  bool failed_ = false;
  bool stopped_ = false;  // by a stop signal
  std::atomic<std::uint64_t> sent_ = 0;
  std::thread sender_;
};
