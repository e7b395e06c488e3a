#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/audio/sample_source.h"

namespace dos::audio {

// Raw signed 16-bit little-endian mono samples (arecord -f S16_LE -c 1) from
// a descriptor, such as a pipe from a live capture. A last odd byte, half a
// sample of a capture that was cut, is dropped.
class PcmStream final : public SampleSource {
 public:
  // Reads `fd`, which the caller keeps open; `name` is for messages.
  PcmStream(int fd, int sampleRate, std::string name)
      : fd_(fd), sampleRate_(sampleRate), name_(std::move(name)) {}

  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] bool read(std::vector<float>& block, std::size_t most, std::string& error) override;

 private:
  int fd_;
  int sampleRate_;
  std::string name_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace dos::audio
