#include "tools/formix-run/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

extern char** environ;

namespace {

// Its own process group; default signal handling and no blocked signals
// whatever ours are, but for an ignored SIGXFSZ, which this program's child
// keeps, so that a write past a limit on file sizes fails as on a full disk.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGXFSZ);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  [[nodiscard]] const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

class FileActions {
 public:
  explicit FileActions(const ChildDescriptors& descriptors) {
    posix_spawn_file_actions_init(&actions_);
    for (const auto& [ours, target] : descriptors.placed()) {
      if (ours < 0)
        posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", O_RDWR, 0);
      else
        posix_spawn_file_actions_adddup2(&actions_, ours, target);
    }
  }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  [[nodiscard]] const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ChildProgram::~ChildProgram() { kill(); }

bool ChildProgram::start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildDescriptors& descriptors, int& failure) {
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const FileActions actions(descriptors);
  const SpawnAttributes attributes;
  pid_t pid = -1;
  failure =
      posix_spawnp(&pid, program.c_str(), actions.get(), attributes.get(), argv.data(), environ);
  if (failure != 0) return false;
  pid_ = pid;
  ended_ = false;
  return true;
}

bool ChildProgram::ended() {
  if (pid_ <= 0 || ended_) return ended_;
  int status = 0;
  rusage usage{};
  pid_t reaped;
  while ((reaped = ::wait4(pid_, &status, WNOHANG, &usage)) < 0 && errno == EINTR) {
  }
  if (reaped == 0) return false;
  ended_ = true;
  exit_ = {};
  if (reaped > 0) {
    exit_.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (WIFEXITED(status)) exit_.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) exit_.signal = WTERMSIG(status);
  }
  return true;
}

bool ChildProgram::waitFor(const std::function<bool()>& giveUp, ChildExit& exit) {
  // Short naps at first, for a child that ends at once; longer ones later.
  std::chrono::microseconds nap(200);
  while (!ended()) {
    if (giveUp()) return false;
    std::this_thread::sleep_for(nap);
    nap = std::min<std::chrono::microseconds>(nap * 2, std::chrono::milliseconds(20));
  }
  exit = exit_;
  pid_ = -1;
  return true;
}

void ChildProgram::kill() {
  if (pid_ <= 0) return;
  if (!ended()) {
    ::kill(-pid_, SIGKILL);  // the group: the child and what it started
    while (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  pid_ = -1;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    const std::string file =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (::access(file.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

int aboveChildDescriptors(int fd) {
  if (fd < 0 || fd > highestChildDescriptor) return fd;
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, highestChildDescriptor + 1);
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return copy;
}

std::string openFailure(const std::string& what, int error) {
  std::string text = what + ": " + std::strerror(error);
  if (error == EMFILE) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
      text += " (this program may open " + std::to_string(limit.rlim_cur) +
              " files at once: ulimit -n)";
  }
  return text;
}
