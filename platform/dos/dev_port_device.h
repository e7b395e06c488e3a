#pragma once

#include <memory>
#include <string>

#include "platform/dos/port_device.h"

namespace dos {

// Direct register access through /dev/port, where the file offset is the I/O
// address (x86 Linux; needs root).
class DevPortDevice final : public PortDevice {
 public:
  // Returns nullptr and sets `error` when /dev/port cannot be opened.
  [[nodiscard]] static std::unique_ptr<DevPortDevice> open(std::string& error);
  ~DevPortDevice() override;
  DevPortDevice(const DevPortDevice&) = delete;
  DevPortDevice& operator=(const DevPortDevice&) = delete;

  [[nodiscard]] std::uint8_t inByte(std::uint16_t address) override;
  void outByte(std::uint16_t address, std::uint8_t value) override;

 private:
  explicit DevPortDevice(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace dos
