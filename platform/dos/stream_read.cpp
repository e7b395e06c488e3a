#include "platform/dos/stream_read.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace dos {

namespace {
constexpr int askEveryMs = 100;
}

ssize_t readStream(int fd, void* buffer, std::size_t size, StopQuery stop) {
  for (;;) {
    if (stop != nullptr) {
      const bool stopping = stop();
      pollfd polled{fd, POLLIN, 0};
      const int ready = ::poll(&polled, 1, stopping ? 0 : askEveryMs);
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        if (!stopping) continue;
        errno = EINTR;
        return -1;
      }
    }
    const ssize_t got = ::read(fd, buffer, size);
    if (got < 0 && errno == EINTR) continue;
    return got;
  }
}

}  // namespace dos
