#include "formix-run/pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

// ".NAME.PID-N.part" beside NAME: hidden, and unique among the program's runs.
std::string temporaryNameFor(const std::filesystem::path& finalPath, int attempt) {
  static std::atomic<unsigned> counter{0};
  const std::string name = "." + finalPath.filename().string() + "." + std::to_string(::getpid()) +
                           "-" + std::to_string(counter++) + "-" + std::to_string(attempt) +
                           ".part";
  return (finalPath.parent_path() / name).string();
}

}  // namespace

PendingFile::~PendingFile() { discard(); }

bool PendingFile::create(const std::string& finalPath, std::string& error) {
  discard();
  const std::filesystem::path path(finalPath);
  std::error_code failure;
  if (std::filesystem::is_directory(path, failure)) {
    error = "'" + finalPath + "' is a directory";
    return false;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string candidate = temporaryNameFor(path, attempt);
    // 0666 under the user's umask, as the final file would be made.
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      final_ = finalPath;
      temporary_ = candidate;
      return true;
    }
    if (errno != EEXIST) break;
  }
  const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
  error = "cannot write in '" + folder + "': " + std::strerror(errno);
  return false;
}

bool PendingFile::commit(std::string& error) {
  if (std::rename(temporary_.c_str(), final_.c_str()) != 0) {
    error = "cannot put the finished file at '" + final_ + "': " + std::strerror(errno);
    return false;
  }
  temporary_.clear();
  return true;
}

void PendingFile::discard() {
  if (temporary_.empty()) return;
  std::remove(temporary_.c_str());
  temporary_.clear();
}
