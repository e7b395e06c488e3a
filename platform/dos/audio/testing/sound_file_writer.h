#pragma once

#include <string>
#include <vector>

namespace dos::audio::testing {

enum class SoundFormat { wav16, wav8, wavFloat, flac16 };

// Writes samples (-1..1) to a sound file, every channel the same. False, with
// `error`, when it cannot be written.
[[nodiscard]] bool writeSoundFile(const std::string& path, const std::vector<float>& samples,
                                  int sampleRate, SoundFormat format, int channels,
                                  std::string& error);

}  // namespace dos::audio::testing
