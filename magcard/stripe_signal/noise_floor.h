#pragma once

#include <array>
#include <cstdint>

namespace magcard::stripe_signal {

// The level of the background noise: the lowest RMS of short blocks (5 ms
// unless told) over the last two seconds (minimum statistics). The pulses of
// a swipe raise the blocks they fall in, not the lowest of them, so a swipe
// does not lift the floor its peaks are measured against; a steady noise
// lifts it within two seconds. Costs O(1) per sample and a fixed few hundred bytes.
class NoiseFloor {
 public:
  // `blocksPerSecond`: a multiple of 10.
  explicit NoiseFloor(int sampleRate, int blocksPerSecond = 200);

  void add(float sample) {
    squares_ += double{sample} * sample;
    if (++inBlock_ == blockLength_) closeBlock();
  }
  // For a caller that forms the blocks itself: the RMS of the next one.
  void addBlock(float rms);
  [[nodiscard]] int blockLength() const { return blockLength_; }
  // RMS in the units of the samples; 0 until the first block is complete.
  [[nodiscard]] float level() const { return level_; }

 private:
  static constexpr int segmentCount = 20;  // of 100 ms each

  void closeBlock();

  int blockLength_;
  int blocksPerSegment_;
  int inBlock_ = 0;
  double squares_ = 0.0;
  int blocksInSegment_ = 0;
  int segment_ = 0;
  std::array<float, segmentCount> segmentMinima_{};
  int segmentsFilled_ = 0;
  float level_ = 0.0f;
};

}  // namespace magcard::stripe_signal
