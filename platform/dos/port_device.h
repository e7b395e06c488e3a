#pragma once

#include <cstdint>

namespace dos {

// Byte access to I/O port registers. The programs talk to their hardware only
// through portIn/portOut; which device answers is chosen once at start-up, so
// the same program code drives real ports, ppdev or a simulated device.
class PortDevice {
 public:
  virtual ~PortDevice() = default;
  [[nodiscard]] virtual std::uint8_t inByte(std::uint16_t address) = 0;
  virtual void outByte(std::uint16_t address, std::uint8_t value) = 0;
};

// Makes `device` the one that portIn/portOut reach; nullptr detaches it.
// The caller keeps ownership and must keep the device alive while attached.
void usePortDevice(PortDevice* device);

// Precondition: a device is attached.
[[nodiscard]] std::uint8_t portIn(std::uint16_t address);
void portOut(std::uint16_t address, std::uint8_t value);

// A user program on Linux cannot mask the processor's interrupts; the calls
// stay so that the programs keep their protected sections as designed.
void interruptsOff();
void interruptsOn();

}  // namespace dos
