/*
 * Holds a folder for one process through an flock on its lock file, and writes into that file who
 * holds it. take() opens, locks, and only then replaces the text; a refused caller reads the text
 * for its message. The destructor closes the descriptor, which releases the lock, so a FolderLock
 * must live as long as the work it guards.
 */
#include "tools/formix-sweep/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/formix-sweep/sweep_folder.h"

namespace {

std::string hostName() {
  // The last byte stays zero, so the name is terminated even if it was cut to fit.
  char name[256] = {};
  return ::gethostname(name, sizeof name - 1) == 0 ? std::string(name) : std::string("?");
}

// What the lock file says of its holder: "PID on HOST: COMMAND".
std::string holderOf(int fd) {
  std::string text(4096, '\0');
  const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  if (const std::size_t end = text.find('\n'); end != std::string::npos) text.resize(end);
  return text.empty() ? "another process" : "process " + text;
}

}  // namespace

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool FolderLock::take(const std::string& path, const std::string& command, std::string& error) {
  const std::string file = SweepFolder{path}.lock();
  // No O_TRUNC here: the file may be another holder's, whose text must survive for the message. It
  // is emptied only once the lock is held.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = file + ": cannot open the lock: " + std::strerror(errno);
    return false;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // The holder is read through fd, so the close has to come after the message is made.
    error = errno == EWOULDBLOCK
                ? path + " is in use by " + holderOf(fd) + "; wait for it to end, or stop it"
                : file + ": cannot lock: " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  const std::string holder =
      std::to_string(::getpid()) + " on " + hostName() + ": " + command + "\n";
  // The holder's name is for messages only: the lock holds even if it cannot be written.
  if (::ftruncate(fd, 0) == 0) {
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, holder.data(), holder.size(), 0);
  }
  fd_ = fd;
  return true;
}
