#include "platform/dos/sim/sim_memory_card.h"

namespace dos {

namespace {

constexpr std::uint8_t supplyLines = 0x85;  // D7, D2, D0
constexpr std::uint8_t resetLine = 0x40;    // D6, held when low
constexpr std::uint8_t clockLine = 0x10;    // D4
constexpr std::uint8_t dataBit = 0x80;      // status bit 7
constexpr std::uint8_t floatingInputs = 0xFF;

// The address counter holds no defined value after power-up; starting it in
// the middle of the memory makes a read-out that skips the reset visibly wrong.
constexpr std::size_t addressAtPowerUp = 64;

}  // namespace

SimMemoryCard::SimMemoryCard(const MemoryCardBits& memory, std::uint16_t dataRegister)
    : memory_(memory), dataRegister_(dataRegister) {}

bool SimMemoryCard::powered() const { return (lines_ & supplyLines) == supplyLines; }

std::uint8_t SimMemoryCard::inByte(std::uint16_t address) {
  if (address != dataRegister_ + 1) return floatingInputs;
  if (!powered()) return 0;
  return memory_[address_] ? dataBit : 0;
}

void SimMemoryCard::outByte(std::uint16_t address, std::uint8_t value) {
  if (address != dataRegister_) return;
  const bool wasPowered = powered();
  const bool clockRises = (lines_ & clockLine) == 0 && (value & clockLine) != 0;
  lines_ = value;
  if (!powered()) return;
  if (!wasPowered) {
    address_ = addressAtPowerUp;  // switching the supply on is no clock pulse
    return;
  }
  if (!clockRises) return;
  if ((value & resetLine) == 0)
    address_ = 0;
  else
    address_ = (address_ + 1) % memory_.size();
}

}  // namespace dos
