#include "platform/dos/ppdev_device.h"

#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dos {

namespace {
enum Register { data = 0, status = 1, control = 2 };
int registerOf(std::uint16_t address) { return address % 4; }
}  // namespace

std::unique_ptr<PpdevDevice> PpdevDevice::open(const std::string& path, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::ioctl(fd, PPCLAIM) != 0) {
    error = "cannot claim parallel port " + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<PpdevDevice>(new PpdevDevice(fd));
}

PpdevDevice::~PpdevDevice() {
  ::ioctl(fd_, PPRELEASE);
  ::close(fd_);
}

// PPRSTATUS hands back the status register as the hardware shows it, with the
// BUSY input inverted, exactly as a direct register read would.
std::uint8_t PpdevDevice::inByte(std::uint16_t address) {
  unsigned char value = 0xFF;
  switch (registerOf(address)) {
    case data: ::ioctl(fd_, PPRDATA, &value); break;
    case status: ::ioctl(fd_, PPRSTATUS, &value); break;
    case control: ::ioctl(fd_, PPRCONTROL, &value); break;
    default: break;
  }
  return value;
}

void PpdevDevice::outByte(std::uint16_t address, std::uint8_t value) {
  unsigned char byte = value;
  switch (registerOf(address)) {
    case data: ::ioctl(fd_, PPWDATA, &byte); break;
    case control: ::ioctl(fd_, PPWCONTROL, &byte); break;
    default: break;  // the status register is read-only
  }
}

}  // namespace dos
