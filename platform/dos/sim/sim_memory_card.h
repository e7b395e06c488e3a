#pragma once

#include "platform/dos/port_device.h"
#include "platform/dos/sim/memory_card_file.h"

namespace dos {

// A synchronous 128-bit memory card in a contact unit on a parallel port,
// reacting to the data register as the real card does:
//   D7, D2, D0 all high: supply; without it the card sends nothing;
//   D6 low: reset held; a clock pulse while it is held sets the address to
//   the first bit; D4 low and back high: one clock pulse, which otherwise
//   moves the address to the next bit (after the last comes the first again).
// The bit at the address appears on status bit 7 as the program reads it.
class SimMemoryCard final : public PortDevice {
 public:
  SimMemoryCard(const MemoryCardBits& memory, std::uint16_t dataRegister);

  [[nodiscard]] std::uint8_t inByte(std::uint16_t address) override;
  void outByte(std::uint16_t address, std::uint8_t value) override;

 private:
  [[nodiscard]] bool powered() const;

  MemoryCardBits memory_;
  std::uint16_t dataRegister_;
  std::uint8_t lines_ = 0;
  std::size_t address_ = 0;
};

}  // namespace dos
