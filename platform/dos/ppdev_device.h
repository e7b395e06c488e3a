#pragma once

#include <memory>
#include <string>

#include "platform/dos/port_device.h"

namespace dos {

// A parallel port reached through the Linux ppdev driver (/dev/parportN). The
// device file already selects the port, so only the register within it counts:
// every PC port base is a multiple of 4, and address mod 4 is 0 for the data,
// 1 for the status and 2 for the control register.
class PpdevDevice final : public PortDevice {
 public:
  // Opens and claims the port; returns nullptr and sets `error` on failure.
  [[nodiscard]] static std::unique_ptr<PpdevDevice> open(const std::string& path,
                                                         std::string& error);
  ~PpdevDevice() override;
  PpdevDevice(const PpdevDevice&) = delete;
  PpdevDevice& operator=(const PpdevDevice&) = delete;

  [[nodiscard]] std::uint8_t inByte(std::uint16_t address) override;
  void outByte(std::uint16_t address, std::uint8_t value) override;

 private:
  explicit PpdevDevice(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace dos
