#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "magcard/stripe_signal/bit_cell_tracker.h"
#include "magcard/stripe_signal/noise_floor.h"
#include "magcard/stripe_signal/offset_and_hum_filter.h"
#include "magcard/stripe_signal/peak_detector.h"

namespace magcard::stripe_signal {

// One swipe read from the audio of a magnetic head.
struct DecodedSwipe {
  std::vector<std::uint8_t> bits;  // in the order they passed the head
  double startSeconds = 0.0;       // from the start of the stream
  double endSeconds = 0.0;
};

// Decodes mono samples (-1..1) into swipes as they stream in: without their
// DC offset and mains hum (OffsetAndHumFilter) and after a light smoothing (a
// 1-2-1 filter, which halves white noise's power more than it lowers a pulse),
// flux reversals are the peaks above a threshold that follows the signal (a
// share of the recent peak heights, never below a margin over the noise floor
// nor below -120 dBFS), and the bit cell tracker turns them into bits. A burst
// of signal, ended by 30 ms without any peak, gives at most one swipe: its
// longest steady run. Memory stays fixed however long the stream; a swipe
// holds at most `mostBits` bits.
class SwipeDecoder {
 public:
  using Handler = std::function<void(DecodedSwipe&&)>;
  static constexpr std::size_t mostBits = 8192;

  // `handler` receives each swipe as soon as its burst is over.
  SwipeDecoder(int sampleRate, Handler handler);

  void feed(std::span<const float> samples);
  // The end of the stream: the swipe still open, if any, goes to the handler.
  void finish();

 private:
  void onPeak(const Peak& peak);
  void keep(std::optional<BitRun>&& run);
  void emitBurst();

  int sampleRate_;
  Handler handler_;
  OffsetAndHumFilter filter_;
  NoiseFloor noise_;
  PeakDetector detector_;
  BitCellTracker tracker_;
  double envelope_ = 0.0;            // recent peak height
  double envelopeDecay_;             // per sample
  double burstGap_;                  // samples without a peak that end a burst
  float earlier_[2] = {0.0f, 0.0f};  // the two samples before, for the smoothing
  double now_ = 0.0;                 // index of the next sample
  double lastPeak_ = 0.0;
  std::optional<BitRun> burstBest_;
};

}  // namespace magcard::stripe_signal
