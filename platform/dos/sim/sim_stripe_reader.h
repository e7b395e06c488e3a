#pragma once

#include <vector>

#include "platform/dos/keyboard_gate.h"
#include "platform/dos/port_device.h"
#include "platform/dos/sim/stripe_encoding.h"

namespace dos {

// A magnetic stripe reader on a parallel port that plays recorded swipes.
// It takes its supply from D0 to D3 of the data register and drives, as the
// program reads the status register, the data on bit 7 and the clock on bit 6:
// each status read is one half of a clock period, clock high with the data bit
// set up, then clock low, so every bit comes with one falling edge.
// One swipe is played per capture: the first status read after keyboard input
// has been taken starts the next swipe, and the keyboard is held back until the
// swipe is over. When the swipes run out, the clock stays high.
class SimStripeReader final : public PortDevice, public KeyboardGate {
 public:
  SimStripeReader(std::vector<StripeBits> swipes, std::uint16_t dataRegister);

  [[nodiscard]] std::uint8_t inByte(std::uint16_t address) override;
  void outByte(std::uint16_t address, std::uint8_t value) override;

  [[nodiscard]] bool holdsKeys() const override { return playing_; }
  void keysTaken() override { armed_ = true; }

 private:
  void startNextSwipe();

  std::vector<StripeBits> swipes_;
  std::uint16_t dataRegister_;
  bool supplied_ = false;
  bool armed_ = true;
  bool playing_ = false;
  std::size_t nextSwipe_ = 0;
  std::size_t current_ = 0;
  std::size_t halfPeriod_ = 0;
};

}  // namespace dos
