#include "platform/dos/sim/sim_stripe_reader.h"

namespace dos {

namespace {

constexpr std::uint8_t supplyLines = 0x0F;  // D0 to D3
constexpr std::uint8_t dataBit = 0x80;      // status bit 7
constexpr std::uint8_t clockBit = 0x40;     // status bit 6
constexpr std::uint8_t idle = clockBit;     // no card: clock high, data 0
constexpr std::uint8_t floatingInputs = 0xFF;

}  // namespace

SimStripeReader::SimStripeReader(std::vector<StripeBits> swipes, std::uint16_t dataRegister)
    : swipes_(std::move(swipes)), dataRegister_(dataRegister) {}

void SimStripeReader::startNextSwipe() {
  armed_ = false;
  if (nextSwipe_ >= swipes_.size()) return;
  current_ = nextSwipe_++;
  halfPeriod_ = 0;
  playing_ = !swipes_[current_].empty();
}

std::uint8_t SimStripeReader::inByte(std::uint16_t address) {
  if (address != dataRegister_ + 1) return floatingInputs;
  if (!supplied_) return idle;
  if (armed_ && !playing_) startNextSwipe();
  if (!playing_) return idle;
  const StripeBits& bits = swipes_[current_];
  const bool clockHigh = halfPeriod_ % 2 == 0;
  const std::uint8_t data = bits[halfPeriod_ / 2] != 0 ? dataBit : 0;
  ++halfPeriod_;
  if (halfPeriod_ == bits.size() * 2) playing_ = false;
  return static_cast<std::uint8_t>(data | (clockHigh ? clockBit : 0));
}

void SimStripeReader::outByte(std::uint16_t address, std::uint8_t value) {
  if (address == dataRegister_) supplied_ = (value & supplyLines) == supplyLines;
}

}  // namespace dos
