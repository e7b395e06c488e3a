#include "chipcard/readout.h"

#include "platform/dos/port_device.h"

namespace chipcard {

namespace {

// Data register values; supply lines D7, D2, D0 stay high while the card is used.
constexpr std::uint8_t idle = 0xD5;       // reset released, clock high
constexpr std::uint8_t resetHeld = 0x95;  // D6 low
constexpr std::uint8_t resetClockLow = 0x85;
constexpr std::uint8_t clockLow = 0xC5;  // D4 low
constexpr std::uint8_t unpowered = 0x00;

constexpr int resetPulses = 10;

}  // namespace

std::array<std::int16_t, 128> cardBits{};

void pause() {
  // The stores to a volatile keep the compiler from removing the loop.
  [[maybe_unused]] static volatile int counter;
  for (int i = 1; i <= 10; ++i) counter = i;
}

void resetCard() {
  dos::portOut(dataPort, idle);
  pause();
  dos::portOut(dataPort, resetHeld);
  for (int i = 0; i < resetPulses; ++i) {
    pause();
    dos::portOut(dataPort, resetClockLow);
    pause();
    dos::portOut(dataPort, resetHeld);
  }
  dos::portOut(dataPort, idle);
}

std::int16_t readBit() {
  pause();
  const std::int16_t bit = dos::portIn(statusPort) >= 0x80 ? 1 : 0;
  dos::portOut(dataPort, clockLow);
  pause();
  dos::portOut(dataPort, idle);
  return bit;
}

void readCard() {
  resetCard();
  for (int i = 127; i >= 0; --i) cardBits[static_cast<std::size_t>(i)] = readBit();
  dos::portOut(dataPort, unpowered);
}

}  // namespace chipcard
