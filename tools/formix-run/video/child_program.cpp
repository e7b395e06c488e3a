#include "tools/formix-run/video/child_program.h"

#include <fcntl.h>
#include <signal.h>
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

namespace {

double seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

ChildProgram::~ChildProgram() { kill(); }

bool ChildProgram::start(const std::string& program, const std::vector<std::string>& arguments,
                         const ChildDescriptors& descriptors, int& failure) {
  ChildSetup setup;
  setup.words = {program};
  setup.words.insert(setup.words.end(), arguments.begin(), arguments.end());
  setup.descriptors = descriptors;
  setup.keepIgnoredFileSizeSignal = true;
  const ChildStart started = startChild(setup);
  failure = started.error;
  if (started.pid < 0) return false;
  pid_ = started.pid;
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
