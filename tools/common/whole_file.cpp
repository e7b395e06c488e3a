#include "tools/common/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/common/write_all.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The web build's C library keeps a mask of its own; its files are the
// machine's, made with the mask of the Node process that runs it.
EM_JS(int, nodePermissionMask, (), { return process.umask(); });
#endif

namespace {

mode_t permissionMask = 022;

std::string reason() { return std::strerror(errno); }

// The folder of `path`, "." for a name alone.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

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
    : path_(std::move(other.path_)), sync_(other.sync_), temporary_(std::move(other.temporary_)) {
  other.temporary_.clear();
}

WholeFile::~WholeFile() {
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

bool WholeFile::write(std::string_view bytes, std::string& error) {
  // A hidden name of its own in the same folder, so that the rename cannot
  // cross file systems and two writers of one name never share a new file.
  const std::size_t name = path_.rfind('/') + 1;  // 0 for a name alone
  std::string pattern = path_.substr(0, name) + "." + path_.substr(name) + ".XXXXXX";
  const int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) {
    error = reason();
    return false;
  }
  temporary_ = pattern;
  // On the disk before it takes the name: a crash leaves the old file or the new one.
  bool written = fchmod(fd, filePermissions()) == 0 && writeAll(fd, bytes) &&
                 (sync_ == Sync::left || fsync(fd) == 0);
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
  if (sync_ == Sync::left) return true;
  // The new name on the disk too. A file system that cannot sync a folder
  // (EINVAL) keeps names as it keeps them.
  const int folder = open(folderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = folder >= 0 && (fsync(folder) == 0 || errno == EINVAL);
  if (!synced) error = reason();
  if (folder >= 0) close(folder);
  return synced;
}
