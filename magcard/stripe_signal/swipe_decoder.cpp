#include "magcard/stripe_signal/swipe_decoder.h"

#include <algorithm>
#include <cmath>

namespace magcard::stripe_signal {

namespace {

constexpr double thresholdShare = 0.35;   // of the recent peak height
constexpr double noiseMargin = 4.5;       // times the noise floor's RMS
constexpr double quietestPeak = 1e-6;     // of full scale (-120 dBFS): below, nothing counts
constexpr double envelopeRate = 0.3;      // how fast the peak height follows each peak
constexpr double envelopeSeconds = 0.03;  // its decay while no peak comes
constexpr double burstGapSeconds = 0.03;
constexpr double holdCells = 1.25;    // a lobe alone this long is a swipe's last
constexpr double shortestCell = 4.0;  // samples: half a cell needs two
constexpr double longestCellSeconds = 0.02;

}  // namespace

SwipeDecoder::SwipeDecoder(int sampleRate, Handler handler)
    : sampleRate_(sampleRate),
      handler_(std::move(handler)),
      filter_(sampleRate),
      noise_(sampleRate),
      tracker_({shortestCell, longestCellSeconds * sampleRate, mostBits}),
      envelopeDecay_(std::exp(-1.0 / (envelopeSeconds * sampleRate))),
      burstGap_(burstGapSeconds * sampleRate) {}

void SwipeDecoder::feed(std::span<const float> samples) {
  const double longestHold = longestCellSeconds * sampleRate_;
  for (const float input : samples) {
    const float raw = filter_.filter(input);
    // Delays every peak by one sample alike, which no interval notices.
    const float sample = 0.25f * (raw + 2.0f * earlier_[0] + earlier_[1]);
    earlier_[1] = earlier_[0];
    earlier_[0] = raw;
    noise_.add(sample);
    envelope_ *= envelopeDecay_;
    // Too small to set the threshold, and left alone it would end as a
    // denormal that the decay rounds back to itself: slow on every sample.
    if (thresholdShare * envelope_ < quietestPeak) envelope_ = 0.0;
    const double threshold =
        std::max({thresholdShare * envelope_, noiseMargin * double{noise_.level()}, quietestPeak});
    const double hold = tracker_.locked() ? holdCells * tracker_.cell() : longestHold;
    Peak peak{};
    if (detector_.add(sample, static_cast<float>(threshold), hold, peak)) onPeak(peak);
    keep(tracker_.wait(now_));
    if (burstBest_ && !tracker_.locked() && now_ - lastPeak_ > burstGap_) emitBurst();
    now_ += 1.0;
  }
}

void SwipeDecoder::onPeak(const Peak& peak) {
  envelope_ = envelope_ == 0.0 ? peak.height : envelope_ + envelopeRate * (peak.height - envelope_);
  lastPeak_ = peak.time;
  keep(tracker_.reversal(peak.time));
}

void SwipeDecoder::keep(std::optional<BitRun>&& run) {
  if (!run) return;
  if (!burstBest_ || run->bits.size() > burstBest_->bits.size()) burstBest_ = std::move(run);
}

void SwipeDecoder::emitBurst() {
  DecodedSwipe swipe{std::move(burstBest_->bits), burstBest_->start / sampleRate_,
                     burstBest_->end / sampleRate_};
  burstBest_.reset();
  handler_(std::move(swipe));
}

void SwipeDecoder::finish() {
  Peak peak{};
  if (detector_.flush(peak)) onPeak(peak);
  keep(tracker_.finish());
  if (burstBest_) emitBurst();
}

}  // namespace magcard::stripe_signal
