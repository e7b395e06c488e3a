// Frames on their way to the encoder, sent by a thread of their own: the run
// goes on painting the next frames while FFmpeg takes the last ones. At most
// `depth` frames wait; then the run waits for the encoder.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "tools/formix-run/ffmpeg_process.h"

class EncoderFeed {
 public:
  EncoderFeed(FfmpegProcess& encoder, std::size_t depth);
  ~EncoderFeed();  // sends what waits, then ends the thread
  EncoderFeed(const EncoderFeed&) = delete;
  EncoderFeed& operator=(const EncoderFeed&) = delete;

  // Queues `copies` of the frame; false once a send has failed (the encoder
  // stopped reading), and then nothing more is sent.
  [[nodiscard]] bool push(const unsigned char* bytes, std::size_t size, std::uint64_t copies);
  // Waits until every queued frame is sent and ends the thread; false when a
  // send failed.
  [[nodiscard]] bool close();

 private:
  struct Frame {
    std::vector<unsigned char> bytes;
    std::uint64_t copies = 0;
  };

  void sendAll();

  FfmpegProcess& encoder_;
  std::size_t depth_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Frame> waiting_;
  std::vector<std::vector<unsigned char>> spare_;  // buffers of frames sent, to be filled again
  bool closing_ = false;
  bool failed_ = false;
  std::thread sender_;
};
