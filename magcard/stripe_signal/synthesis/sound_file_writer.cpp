/*
 * Writes float samples as WAV or FLAC through libsndfile, to a path or to an open descriptor. Both
 * ways describe the format in the same manner and end in one helper that writes and closes, so
 * success means that the closing worked too. Several channels are first interleaved in memory, and
 * the version with equal channels merely repeats its samples and uses that path.
 */
#include "magcard/stripe_signal/synthesis/sound_file_writer.h"

#include <sndfile.h>

#include <string_view>

namespace magcard::stripe_signal::synthesis {

namespace {

int libraryFormat(SoundFormat format) {
  switch (format) {
    case SoundFormat::wav16: return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFormat::wav8: return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case SoundFormat::wavFloat: return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFormat::flac16: return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  }
  // Reached only by a value outside the enumeration, which then gets the 16-bit WAV format.
  return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

SF_INFO infoOf(int sampleRate, SoundFormat format, int channels) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = libraryFormat(format);
  return info;
}

// The library's messages end in a full stop, and one of the system begins
// with its own prefix; ours do neither.
std::string reasonOf(SNDFILE* file) {
  std::string message = sf_strerror(file);
  if (!message.empty() && message.back() == '.') message.pop_back();
  constexpr std::string_view systemPrefix = "System error : ";
  if (message.starts_with(systemPrefix)) message.erase(0, systemPrefix.size());
  return message;
}

// Writes the interleaved frames and closes the file; false, with `reason`,
// when either fails (closing writes the header's lengths).
bool writeAndClose(SNDFILE* file, const std::vector<float>& frames, sf_count_t count,
                   std::string& reason) {
  // The count is in frames, not floats: two channels of 100 samples are 200 floats but a count of
  // 100.
  const bool written = sf_writef_float(file, frames.data(), count) == count;
  if (!written) reason = reasonOf(file);
  // The file is closed even after a failed write, and then the reason for the write stands. After
  // closing, the handle is gone, so the reason is asked for without one.
  if (sf_close(file) != 0 && written) {
    reason = reasonOf(nullptr);
    return false;
  }
  return written;
}

}  // namespace

bool writeSoundChannels(const std::string& path, const std::vector<std::vector<float>>& channels,
                        int sampleRate, SoundFormat format, std::string& error) {
  SF_INFO info = infoOf(sampleRate, format, static_cast<int>(channels.size()));
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr) {
    error = "cannot write " + path + ": " + sf_strerror(nullptr);
    return false;
  }
  // Needs at least one channel, and the others must be no shorter than the first, whose length
  // bounds the indexing below.
  const std::size_t length = channels.front().size();
  std::vector<float> frames;
  frames.reserve(length * channels.size());
  // Frame by frame, as the library expects: channels a and b become a0, b0, a1, b1.
  for (std::size_t i = 0; i < length; ++i)
    for (const auto& channel : channels) frames.push_back(channel[i]);
  std::string reason;
  if (writeAndClose(file, frames, static_cast<sf_count_t>(length), reason)) return true;
  error = "cannot write " + path + ": " + reason;
  return false;
}

bool writeSoundFile(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    SoundFormat format, int channels, std::string& error) {
  return writeSoundChannels(
      path, std::vector<std::vector<float>>(static_cast<std::size_t>(channels), samples),
      sampleRate, format, error);
}

bool writeSoundTo(int fd, const std::vector<float>& samples, int sampleRate, SoundFormat format,
                  std::string& reason) {
  SF_INFO info = infoOf(sampleRate, format, 1);
  // SF_FALSE keeps the library from closing the caller's descriptor together with the handle.
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) {
    reason = reasonOf(nullptr);
    return false;
  }
  return writeAndClose(file, samples, static_cast<sf_count_t>(samples.size()), reason);
}

}  // namespace magcard::stripe_signal::synthesis
