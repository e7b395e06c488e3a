#include "magcard/stripe_signal/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace magcard::stripe_signal {

std::optional<int> openInputFile(const std::string& path, std::string& error,
                                 std::string* firstBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    ::close(fd);
    error = "cannot read " + path + ": not a regular file";
    return std::nullopt;
  }
  if (firstBytes != nullptr && S_ISFIFO(status.st_mode)) {
    // Without a writer a pipe reads as ended at once; with one, as empty for now.
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) {
      ::close(fd);
      error = "cannot read " + path + ": no program writes to the pipe";
      return std::nullopt;
    }
    if (got > 0) firstBytes->assign(buffer, static_cast<std::size_t>(got));
  }
  // Opened without blocking only so that a pipe without writer cannot hang the
  // open; reads wait for data as usual.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace magcard::stripe_signal
