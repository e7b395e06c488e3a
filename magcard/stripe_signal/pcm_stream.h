#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "magcard/stripe_signal/sample_source.h"
#include "platform/dos/stream_read.h"

namespace magcard::stripe_signal {

// Raw signed 16-bit little-endian mono samples (arecord -f S16_LE -c 1) from
// a descriptor, such as a pipe from a live capture. A last odd byte, half a
// sample of a capture that was cut, is dropped. When `stop` answers true, the
// samples read so far are the last: a live capture ends without waiting for
// the next block.
class PcmStream final : public SampleSource {
 public:
  // Reads `fd`, which the caller keeps open; `name` is for messages.
  // `leading`: bytes already taken from `fd`, at most a block's, which come first.
  PcmStream(int fd, int sampleRate, std::string name, dos::StopQuery stop = nullptr,
            std::string_view leading = {})
      : fd_(fd),
        sampleRate_(sampleRate),
        name_(std::move(name)),
        stop_(stop),
        bytes_(leading.begin(), leading.end()),
        held_(bytes_.size()) {}

  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] bool read(std::vector<float>& block, std::size_t most, std::string& error) override;

 private:
  int fd_;
  int sampleRate_;
  std::string name_;
  dos::StopQuery stop_;
  bool stopped_ = false;
  std::vector<std::uint8_t> bytes_;
  std::size_t held_;  // bytes at the start of bytes_ not yet turned into samples
};

}  // namespace magcard::stripe_signal
