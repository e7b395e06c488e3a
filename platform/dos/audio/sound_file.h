#pragma once

#include <memory>
#include <string>

#include "platform/dos/audio/sample_source.h"

namespace dos::audio {

// A mono recording in any format libsndfile reads (WAV, FLAC, AIFF, ...; 8 to
// 32-bit integer or floating-point samples).
class SoundFile final : public SampleSource {
 public:
  // Returns nullptr with a one-line `error` naming the file when it cannot be
  // opened, is no sound file, has more than one channel or an unusable rate.
  [[nodiscard]] static std::unique_ptr<SoundFile> open(const std::string& path, std::string& error);
  // As above; `unknownFormat` tells a file that could be read but is in no
  // format the library knows from every other failure.
  [[nodiscard]] static std::unique_ptr<SoundFile> open(const std::string& path, std::string& error,
                                                       bool& unknownFormat);
  ~SoundFile() override;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] bool read(std::vector<float>& block, std::size_t most, std::string& error) override;

 private:
  SoundFile(void* file, int fd, int sampleRate, std::string path)
      : file_(file), fd_(fd), sampleRate_(sampleRate), path_(std::move(path)) {}

  void* file_;  // the library's SNDFILE
  int fd_;
  int sampleRate_;
  std::string path_;
};

}  // namespace dos::audio
