#pragma once

#include "magcard/stripe_signal/noise_floor.h"

namespace magcard::stripe_signal {

// Takes away what a bare head on a cheap input adds beneath the pulses of a
// swipe: a DC offset, always (a first-order high-pass at 10 Hz, far below any
// bit rate), and mains hum where the recording carries it (notches 8 Hz wide
// at 50 and 60 Hz). Left in, either counts as noise and lifts the threshold
// over the pulses, or hum's own lobes pass it as reversals. The notches come
// in only where hum is there, since they also take the fundamental of the
// clocking zeros of a swipe slower than about 200 bits a second: hum counts
// as there while the lowest RMS of 20 ms blocks (a whole period of either
// frequency) over two seconds is more than twice that of the notched signal,
// and stops counting below 1.5 times. A swipe lifts neither lowest RMS. That
// comparison looks at every few samples only (some 4000 a second, plenty for
// 50 and 60 Hz), and the notches run only while hum is heard and over the
// first two seconds, so that they have settled when a recording that hums
// from its start is found to, and a recording without hum costs little more
// than its offset's removal.
class OffsetAndHumFilter {
 public:
  explicit OffsetAndHumFilter(int sampleRate);

  // Runs for every sample, so it is inline; the rare steps are not.
  [[nodiscard]] float filter(float sample) {
    const double level = offsetBlock_.filter(sample);
    if (++sinceLook_ == lookEvery_) look(level);
    if (!humHeard_ && !notchesWarming_) return static_cast<float>(level);
    const double dehummed = notch60_.filter(notch50_.filter(level));
    return static_cast<float>(humHeard_ ? dehummed : level);
  }
  [[nodiscard]] bool removesHum() const { return humHeard_; }

 private:
  static constexpr double humComes = 2.0;
  static constexpr double humStays = 1.5;

  // y = a y' + a (x - x'), the simplest high-pass there is; the previous
  // output is taken last, which keeps the chain from sample to sample short.
  struct OffsetBlock {
    double a;
    double previousIn = 0.0;
    double previousOut = 0.0;
    double filter(double in) {
      previousOut = a * (in - previousIn) + a * previousOut;
      previousIn = in;
      return previousOut;
    }
  };
  // A second-order notch: zeros on the unit circle at the frequency, poles
  // just inside, so that only a narrow band goes.
  struct Notch {
    double b0, b1, a1, a2;  // b2 = b0
    double in1 = 0.0, in2 = 0.0, out1 = 0.0, out2 = 0.0;
    double filter(double in) {
      const double out = b0 * (in + in2) + b1 * in1 - a2 * out2 - a1 * out1;
      in2 = in1;
      in1 = in;
      out2 = out1;
      out1 = out;
      return out;
    }
    void clear() { in1 = in2 = out1 = out2 = 0.0; }
  };
  [[nodiscard]] static Notch notchAt(double frequency, double width, double sampleRate);

  void look(double level);
  void closeBlock();

  OffsetBlock offsetBlock_;
  Notch notch50_;  // at the sample rate, while hum is heard
  Notch notch60_;
  // What hum is told by: every lookEvery_-th sample, notched at that rate.
  int lookEvery_;
  int sinceLook_ = 0;
  Notch lookNotch50_;
  Notch lookNotch60_;
  int blockLength_;  // 20 ms of looks
  int inBlock_ = 0;
  double squaresWithHum_ = 0.0;
  double squaresWithoutHum_ = 0.0;
  NoiseFloor withHum_;  // of those blocks
  NoiseFloor withoutHum_;
  int blocksToWarm_;  // of the first two seconds, while the notches settle
  bool notchesWarming_ = true;
  bool humHeard_ = false;
};

}  // namespace magcard::stripe_signal
