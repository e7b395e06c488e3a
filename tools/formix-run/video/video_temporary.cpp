#include "tools/formix-run/video/video_temporary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/common/whole_file.h"

namespace {

constexpr const char* marker = ".formix-run.";
constexpr std::size_t randomPart = 6;  // mkstemp's XXXXXX

struct SplitPath {
  std::string folder;  // with its slash; empty for the current folder
  std::string name;
};

SplitPath split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

std::size_t longestName(const std::string& folder) {
  const long most = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return most > 0 ? static_cast<std::size_t>(most) : 255;
}

// FNV-1a, 32 bits, as eight hexadecimal digits.
std::string hashOf(const std::string& text) {
  std::uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", hash);
  return digits;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool isRandomPart(const char* text) {
  if (std::strlen(text) != randomPart) return false;
  for (const char* c = text; *c; ++c)
    if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
  return true;
}

}  // namespace

std::string VideoTemporary::prefixFor(const std::string& target) {
  const SplitPath path = split(target);
  const std::size_t room = longestName(path.folder);
  const std::size_t fixed = 1 + std::strlen(marker) + randomPart;
  std::string name = path.name;
  if (fixed + name.size() > room) {
    // As much of the name as fits beside the hash that tells it from others.
    const std::string hash = "~" + hashOf(name);
    name = name.substr(0, room - fixed - hash.size()) + hash;
  }
  return path.folder + "." + name + marker;
}

VideoTemporary::~VideoTemporary() {
  if (!path_.empty()) ::unlink(path_.c_str());
  if (lock_ >= 0) ::close(lock_);
}

// A temporary of the same name that nobody holds locked was left by a run
// that died: only such files, of this user's, are removed.
void VideoTemporary::removeStale(const std::string& folder, const std::string& prefix) const {
  DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!listing) return;
  const int at = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0 ||
        !isRandomPart(name + prefix.size()))
      continue;
    const int fd = ::openat(at, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(at, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
      ::unlinkat(at, name, 0);
    ::close(fd);
  }
  ::closedir(listing);
}

bool VideoTemporary::make(std::string& error) {
  const std::string prefix = prefixFor(target_);
  const SplitPath place = split(prefix);
  removeStale(place.folder, place.name);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::vector<char> pattern(prefix.begin(), prefix.end());
    pattern.insert(pattern.end(), randomPart, 'X');
    pattern.push_back('\0');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      error = std::strerror(errno);
      return false;
    }
    // Another run's clean-up may take a new file before it is locked: then
    // the name no longer leads to it, and another is made.
    struct stat made {};
    struct stat named {};
    const bool kept = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &made) == 0 &&
                      ::stat(pattern.data(), &named) == 0 && sameFile(made, named);
    if (!kept) {
      ::close(fd);
      continue;
    }
    if (::fchmod(fd, static_cast<mode_t>(WholeFile::filePermissions())) != 0) {
      error = std::strerror(errno);
      ::unlink(pattern.data());
      ::close(fd);
      return false;
    }
    path_ = pattern.data();
    lock_ = fd;
    return true;
  }
  error = "another run keeps taking the temporary files";
  return false;
}

bool VideoTemporary::commit(std::string& error) {
  if (::rename(path_.c_str(), target_.c_str()) != 0) {
    error = std::strerror(errno);
    return false;
  }
  path_.clear();
  return true;
}
