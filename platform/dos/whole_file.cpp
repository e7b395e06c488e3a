#include "platform/dos/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace dos {

namespace {

// A name may have 255 bytes; the temporary's adds eight (".", ".XXXXXX").
constexpr std::size_t longestKeptName = 255 - 8;

}  // namespace

std::optional<WholeFile> WholeFile::begin(const std::string& path, std::string& error) {
  std::error_code failure;
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, failure);
  if (failure) {
    error = failure.message();
    return std::nullopt;
  }
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
    error = S_ISDIR(status.st_mode)    ? "a folder, not a regular file"
            : S_ISFIFO(status.st_mode) ? "a named pipe, not a regular file"
                                       : "a device or other special file, not a regular file";
    return std::nullopt;
  }
  const std::string name = target.filename().string().substr(0, longestKeptName);
  std::string temporary = (target.parent_path() / ("." + name + ".XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  // As a file created under its own name would be: 0666 less the umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  return WholeFile(target.string(), std::move(temporary), fd);
}

WholeFile::WholeFile(WholeFile&& other) noexcept
    : target_(std::move(other.target_)), temporary_(std::move(other.temporary_)), fd_(other.fd_) {
  other.temporary_.clear();
  other.fd_ = -1;
}

WholeFile::~WholeFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool WholeFile::commit(std::string& error) {
  const int fd = fd_;
  fd_ = -1;
  if ((fd >= 0 && ::close(fd) != 0) || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

}  // namespace dos
