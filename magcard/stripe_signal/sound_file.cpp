/*
 * Opens a recording through libsndfile on a descriptor of its own, checks it against what the
 * decoder can take, and then serves it block by block as one channel of floats. The checks run
 * before the object exists, so a constructed reader holds an open handle, a usable rate and a
 * valid channel index. The descriptor and the library handle are separate resources: both are
 * released on each failure after opening, and otherwise by the destructor.
 */
#include "magcard/stripe_signal/sound_file.h"

#include <sndfile.h>
#include <unistd.h>

#include "magcard/stripe_signal/input_file.h"

namespace magcard::stripe_signal {

namespace {

// The library's messages end in a full stop; ours do not.
std::string libraryMessage(SNDFILE* file) {
  std::string message = sf_strerror(file);
  if (!message.empty() && message.back() == '.') message.pop_back();
  return message;
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, std::string& error) {
  bool unknownFormat = false;
  return open(path, error, unknownFormat);
}

std::unique_ptr<SoundFile> SoundFile::open(const std::string& path, std::string& error,
                                           bool& unknownFormat, int channel,
                                           std::string_view monoHint) {
  unknownFormat = false;
  const auto fd = openInputFile(path, error);
  if (!fd) return nullptr;
  SF_INFO info{};
  // SF_FALSE leaves the descriptor ours when the handle closes, which is why the failure paths and
  // the destructor close it themselves.
  SNDFILE* file = sf_open_fd(*fd, SFM_READ, &info, SF_FALSE);
  if (file == nullptr) {
    // With no handle to ask, a null one gives the error of the failed open.
    unknownFormat = sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT;
    error = "cannot read " + path + " as audio: " + libraryMessage(nullptr);
    ::close(*fd);
    return nullptr;
  }
  const auto refuse = [&](const std::string& why) -> std::unique_ptr<SoundFile> {
    error = path + ": " + why;
    sf_close(file);
    ::close(*fd);
    return nullptr;
  };
  if (channel == 0 && info.channels != 1)
    return refuse(std::to_string(info.channels) + " channels; a read head gives one (" +
                  std::string(monoHint) + ")");
  if (channel > info.channels)
    return refuse("no channel " + std::to_string(channel) + ", the recording has " +
                  std::to_string(info.channels));
  if (info.samplerate < lowestSampleRate || info.samplerate > highestSampleRate)
    return refuse("sample rate " + std::to_string(info.samplerate) + " Hz; use " +
                  std::to_string(lowestSampleRate) + " to " + std::to_string(highestSampleRate) +
                  " Hz");
  // The caller counts channels from 1, the interleaved frames from 0: channel 2 becomes index 1.
  return std::unique_ptr<SoundFile>(new SoundFile(file, *fd, info.samplerate, info.channels,
                                                  channel == 0 ? 0 : channel - 1, path));
}

SoundFile::~SoundFile() {
  sf_close(static_cast<SNDFILE*>(file_));
  ::close(fd_);
}

bool SoundFile::read(std::vector<float>& block, std::size_t most, std::string& error) {
  auto* file = static_cast<SNDFILE*>(file_);
  const auto channels = static_cast<std::size_t>(channels_);
  // Mono samples are read straight into the caller's block; several channels go through the member
  // buffer, whose memory is kept between calls.
  std::vector<float>& frames = channels == 1 ? block : frames_;
  frames.resize(most * channels);
  const sf_count_t got = sf_readf_float(file, frames.data(), static_cast<sf_count_t>(most));
  const auto count = static_cast<std::size_t>(got > 0 ? got : 0);
  block.resize(count);
  if (channels > 1)
    for (std::size_t i = 0; i < count; ++i)
      block[i] = frames[i * channels + static_cast<std::size_t>(channel_)];
  // Samples that came before a failure are still handed on; the error counts only when a read
  // gives none.
  if (!block.empty() || sf_error(file) == SF_ERR_NO_ERROR) return true;
  error = "cannot read " + path_ + " as audio: " + libraryMessage(file);
  return false;
}

}  // namespace magcard::stripe_signal
