#include "platform/dos/dev_port_device.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

std::unique_ptr<DevPortDevice> DevPortDevice::open(std::string& error) {
  const int fd = ::open("/dev/port", O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot open /dev/port: ") + std::strerror(errno) +
            " (direct port access needs root on x86 Linux)";
    return nullptr;
  }
  return std::unique_ptr<DevPortDevice>(new DevPortDevice(fd));
}

DevPortDevice::~DevPortDevice() { ::close(fd_); }

// A failed transfer cannot happen once the file is open on x86; like the
// hardware, the register then simply reads as floating inputs.
std::uint8_t DevPortDevice::inByte(std::uint16_t address) {
  std::uint8_t value = 0xFF;
  if (::pread(fd_, &value, 1, address) != 1) return 0xFF;
  return value;
}

void DevPortDevice::outByte(std::uint16_t address, std::uint8_t value) {
  [[maybe_unused]] const ssize_t written = ::pwrite(fd_, &value, 1, address);
}

}  // namespace dos
