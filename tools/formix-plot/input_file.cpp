#include "tools/formix-plot/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/common/regular_file.h"

bool isReadableFile(const std::string& path, std::string& error) {
  // Without O_NONBLOCK, opening a named pipe waits for a program to write to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return false;
  }
  ::close(fd);
  error = notRegularFile("'" + path + "'", status.st_mode);
  return error.empty();
}
