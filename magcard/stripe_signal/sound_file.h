#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "magcard/stripe_signal/sample_source.h"

namespace magcard::stripe_signal {

// A recording in any format libsndfile reads (WAV, FLAC, AIFF, ...; 8 to
// 32-bit integer or floating-point samples): mono, or one chosen channel of
// several.
class SoundFile final : public SampleSource {
 public:
  // Returns nullptr with a one-line `error` naming the file when it cannot be
  // opened, is no sound file, has more than one channel or an unusable rate.
  [[nodiscard]] static std::unique_ptr<SoundFile> open(const std::string& path, std::string& error);
  // As above; `unknownFormat` tells a file that could be read but is in no
  // format the library knows from every other failure. `channel` (from 1)
  // chooses one channel of several; 0 takes a mono recording only, and the
  // refusal of any other ends with `monoHint` in brackets.
  [[nodiscard]] static std::unique_ptr<SoundFile> open(
      const std::string& path, std::string& error, bool& unknownFormat, int channel = 0,
      std::string_view monoHint = "record in mono, e.g. arecord -c 1");
  ~SoundFile() override;
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  [[nodiscard]] int sampleRate() const override { return sampleRate_; }
  [[nodiscard]] bool read(std::vector<float>& block, std::size_t most, std::string& error) override;

 private:
  SoundFile(void* file, int fd, int sampleRate, int channels, int channel, std::string path)
      : file_(file),
        fd_(fd),
        sampleRate_(sampleRate),
        channels_(channels),
        channel_(channel),
        path_(std::move(path)) {}

  void* file_;  // the library's SNDFILE
  int fd_;
  int sampleRate_;
  int channels_;
  int channel_;  // from 0
  std::string path_;
  std::vector<float> frames_;  // of several channels, before one is taken
};

}  // namespace magcard::stripe_signal
