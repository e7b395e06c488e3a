#pragma once

#include <cmath>

#include "platform/dos/sim/audio/noise_floor.h"

namespace dos::audio {

// Takes away what a bare head on a cheap input adds beneath the pulses of a
// swipe: a DC offset, always (a first-order high-pass at 10 Hz, far below any
// bit rate), and mains hum where the recording carries it (notches 8 Hz wide
// at 50 and 60 Hz). Left in, either counts as noise and lifts the threshold
// over the pulses, or hum's own lobes pass it as reversals. The notches come
// in only where hum is there, since they also take the fundamental of the
// clocking zeros of a swipe slower than about 200 bits a second: hum counts
// as there while the lowest RMS of 20 ms blocks (a whole period of either
// frequency) over two seconds is more than twice that of the notched signal,
// and stops counting below 1.5 times. A swipe lifts neither lowest RMS.
class OffsetAndHumFilter {
 public:
  explicit OffsetAndHumFilter(int sampleRate);

  // Runs for every sample, so it is inline.
  [[nodiscard]] float filter(float sample) {
    const double level = offsetBlock_.filter(sample);
    const double dehummed = notch60_.filter(notch50_.filter(level));
    squaresWithHum_ += level * level;
    squaresWithoutHum_ += dehummed * dehummed;
    if (++inBlock_ == withHum_.blockLength()) closeBlock();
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
  };
  [[nodiscard]] static Notch notchAt(double frequency, int sampleRate);
  void closeBlock();

  OffsetBlock offsetBlock_;
  Notch notch50_;
  Notch notch60_;
  // The lowest RMS of 20 ms blocks, with hum and without.
  NoiseFloor withHum_;
  NoiseFloor withoutHum_;
  int inBlock_ = 0;
  double squaresWithHum_ = 0.0;
  double squaresWithoutHum_ = 0.0;
  bool humHeard_ = false;
};

}  // namespace dos::audio
