#include "platform/dos/audio/testing/sound_file_writer.h"

#include <sndfile.h>

namespace dos::audio::testing {

namespace {

int libraryFormat(SoundFormat format) {
  switch (format) {
    case SoundFormat::wav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFormat::wav8: return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case SoundFormat::wavFloat: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFormat::flac16: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  }
  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace

bool writeSoundFile(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    SoundFormat format, int channels, std::string& error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = libraryFormat(format);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  std::vector<float> frames;
  frames.reserve(samples.size() * static_cast<std::size_t>(channels));
  for (const float sample : samples)
    for (int c = 0; c < channels; ++c) frames.push_back(sample);
  const auto count = static_cast<sf_count_t>(samples.size());
  const bool written = sf_writef_float(file, frames.data(), count) == count;
  if (!written) error = "cannot write " + path + ": " + sf_strerror(file);
  if (sf_close(file) != 0 && written) {
    error = "cannot write " + path;
    return false;
  }
  return written;
}

}  // namespace dos::audio::testing
