#include "tools/formix-run/experiment/row_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tools/common/write_all.h"

namespace {

std::string reason() { return std::strerror(errno); }

// The path a symbolic link leads to in the end; the path itself when it is none.
std::string resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : path;
}

// ".NAME.XXXXXX" in NAME's folder, the name shortened to keep within the
// longest file name a folder holds.
std::string hiddenPattern(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  constexpr std::size_t room = NAME_MAX - std::char_traits<char>::length("..XXXXXX");
  return folder + "." + name.substr(0, room) + ".XXXXXX";
}

}  // namespace

RowFile::~RowFile() { abandon(); }

bool RowFile::open(std::string& error) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ >= 0) {
    kind_ = Kind::created;
    return true;
  }
  if (errno != EEXIST) {
    error = reason();
    return false;
  }
  return openExisting(resolved(path_), error);
}

bool RowFile::openExisting(const std::string& target, std::string& error) {
  struct stat file {};
  if (::stat(target.c_str(), &file) != 0) {
    error = reason();
    return false;
  }
  if (S_ISDIR(file.st_mode)) {
    error = "it is a directory";
    return false;
  }
  if (S_ISREG(file.st_mode)) {
    if (::access(target.c_str(), W_OK) != 0) {  // replacing it would write what may not be written
      error = reason();
      return false;
    }
    return openReplacement(target, file.st_mode & 07777, error);
  }
  if (!S_ISFIFO(file.st_mode) && !S_ISCHR(file.st_mode)) {
    error = "it is not a regular file";
    return false;
  }
  // A named pipe that no program reads would hold the run for good.
  fd_ = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    error = errno == ENXIO ? "it is a named pipe that no program reads" : reason();
    return false;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  kind_ = Kind::stream;
  return true;
}

bool RowFile::openReplacement(const std::string& target, mode_t mode, std::string& error) {
  const std::string pattern = hiddenPattern(target);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = reason();
    return false;
  }
  kind_ = Kind::replacing;
  target_ = target;
  temporary_ = name.data();
  if (::fchmod(fd_, mode) != 0) {
    error = reason();
    abandon();
    return false;
  }
  return true;
}

bool RowFile::append(std::string_view rows, std::string& error) {
  if (fd_ < 0) {
    error = std::strerror(EBADF);
    return false;
  }
  if (writeAll(fd_, rows)) {
    whole_ += static_cast<off_t>(rows.size());
    return true;
  }
  error = reason();
  if (kind_ == Kind::created) static_cast<void>(::ftruncate(fd_, whole_));
  abandon();
  return false;
}

bool RowFile::close(std::string& error) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    error = reason();
    abandon();
    return false;
  }
  if (kind_ == Kind::replacing) {
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
      error = reason();
      abandon();
      return false;
    }
    temporary_.clear();
  }
  return true;
}

void RowFile::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}
