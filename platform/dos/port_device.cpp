#include "platform/dos/port_device.h"

#include "platform/dos/dosassert.h"

namespace dos {

namespace {
PortDevice* attachedDevice = nullptr;
}

void usePortDevice(PortDevice* device) { attachedDevice = device; }

std::uint8_t portIn(std::uint16_t address) {
  DOS_ASSERT(attachedDevice != nullptr);
  return attachedDevice->inByte(address);
}

void portOut(std::uint16_t address, std::uint8_t value) {
  DOS_ASSERT(attachedDevice != nullptr);
  attachedDevice->outByte(address, value);
}

void interruptsOff() {}
void interruptsOn() {}

}  // namespace dos
