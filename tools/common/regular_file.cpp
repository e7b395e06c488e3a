#include "tools/common/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "no regular file";
}

std::string cannotRead(const std::string& path) {
  return path + ": cannot read it: " + std::strerror(errno);
}

}  // namespace

std::string notRegularFile(const std::string& path, mode_t mode) {
  if (S_ISREG(mode)) return {};
  return path + " is " + kindOf(mode) + ", not a regular file";
}

FileRead readRegularFile(const std::string& path, std::string& text, std::string& error) {
  text.clear();
  // Without a writer, opening a named pipe would wait; it is refused below.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::missing;
    error = cannotRead(path);
    return FileRead::refused;
  }
  struct stat file {};
  bool read = ::fstat(fd, &file) == 0;
  if (!read)
    error = cannotRead(path);
  else if (!(error = notRegularFile(path, file.st_mode)).empty())
    read = false;
  if (read) {
    text.resize(static_cast<std::size_t>(file.st_size));
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = cannotRead(path);
        read = false;
        break;
      }
      if (n == 0) break;  // cut shorter meanwhile
      done += static_cast<std::size_t>(n);
    }
    text.resize(done);
  }
  ::close(fd);
  return read ? FileRead::read : FileRead::refused;
}
