#pragma once

#include <string>
#include <vector>

namespace magcard::stripe_signal::synthesis {

enum class SoundFormat { wav16, wav8, wavFloat, flac16 };

// Writes samples (-1..1) to a sound file, every channel the same. False, with
// `error`, when it cannot be written.
[[nodiscard]] bool writeSoundFile(const std::string& path, const std::vector<float>& samples,
                                  int sampleRate, SoundFormat format, int channels,
                                  std::string& error);

// The same with each channel's own samples, all of the length of the first.
[[nodiscard]] bool writeSoundChannels(const std::string& path,
                                      const std::vector<std::vector<float>>& channels,
                                      int sampleRate, SoundFormat format, std::string& error);

// Mono samples to `fd`, open for writing, which the caller keeps and closes;
// false, with the library's reason alone in `reason`, when they do not all
// go out.
[[nodiscard]] bool writeSoundTo(int fd, const std::vector<float>& samples, int sampleRate,
                                SoundFormat format, std::string& reason);

}  // namespace magcard::stripe_signal::synthesis
