#include "tools/formix-plot/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "no regular file";
}

}  // namespace

bool isReadableFile(const std::string& path, std::string& error) {
  // Without O_NONBLOCK, opening a named pipe waits for a program to write to it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  const bool stated = ::fstat(fd, &status) == 0;
  ::close(fd);
  if (stated && S_ISREG(status.st_mode)) return true;
  error = "'" + path + "' is " + (stated ? kindOf(status.st_mode) : "no regular file") +
          ": formix-plot reads regular files only";
  return false;
}
