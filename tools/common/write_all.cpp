#include "tools/common/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool writeAll(int fd, std::string_view text, std::size_t& done) {
  for (done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {  // a descriptor set non-blocking
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, -1) >= 0 || errno == EINTR) continue;
    }
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool writeAll(int fd, std::string_view text) {
  std::size_t done = 0;
  return writeAll(fd, text, done);
}
