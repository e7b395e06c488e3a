#include "tools/common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The web build's C library keeps a mask of its own; its files are the
// machine's, made with the mask of the Node process that runs it.
EM_JS(int, nodePermissionMask, (), { return process.umask(); });
#endif

namespace {

mode_t permissionMask = 022;

std::string reason() { return std::strerror(errno); }

}  // namespace

void WholeFile::learnPermissionMask() {
#ifdef __EMSCRIPTEN__
  permissionMask = static_cast<mode_t>(nodePermissionMask());
#else
  permissionMask = umask(0);
  umask(permissionMask);
#endif
}

unsigned WholeFile::filePermissions() { return 0666 & ~permissionMask; }

WholeFile::WholeFile(WholeFile&& other) noexcept
    : path_(std::move(other.path_)), temporary_(std::move(other.temporary_)) {
  other.temporary_.clear();
}

WholeFile::~WholeFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool WholeFile::write(std::string_view bytes, std::string& error) {
  // A hidden name in the same folder, so that the rename cannot cross file systems.
  const std::size_t slash = path_.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  const int fd = mkstemp(buffer.data());
  if (fd < 0) {
    error = reason();
    return false;
  }
  temporary_ = buffer.data();
  bool written = fchmod(fd, filePermissions()) == 0;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    written = n > 0;
    if (written) done += static_cast<std::size_t>(n);
  }
  if (!written) error = reason();
  if (close(fd) != 0 && written) {
    written = false;
    error = reason();
  }
  return written;
}

bool WholeFile::commit(std::string& error) {
  if (rename(temporary_.c_str(), path_.c_str()) != 0) {
    error = reason();
    return false;
  }
  temporary_.clear();
  return true;
}
