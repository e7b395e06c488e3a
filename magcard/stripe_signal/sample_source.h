#pragma once

#include <string>
#include <vector>

namespace magcard::stripe_signal {

// A stream of mono samples in -1..1, read block by block so that a recording
// of any length passes through a fixed amount of memory.
class SampleSource {
 public:
  virtual ~SampleSource() = default;
  [[nodiscard]] virtual int sampleRate() const = 0;
  // Replaces `block` with the next samples, at most `most` of them; an empty
  // block is the end. False, with `error` naming the source, on a read failure.
  [[nodiscard]] virtual bool read(std::vector<float>& block, std::size_t most,
                                  std::string& error) = 0;
};

// The sample rates the decoder is made for: a bit cell needs a few samples.
inline constexpr int lowestSampleRate = 8000;
inline constexpr int highestSampleRate = 768000;

}  // namespace magcard::stripe_signal
