#include "platform/process/child_start.h"

#include <fcntl.h>
#include <signal.h>
#ifndef __EMSCRIPTEN__
#include <sys/prctl.h>
#endif
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace {

bool isExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

#ifndef __EMSCRIPTEN__
// The argument or environment vector of the strings, which it must not outlive.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings) pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

// What the child does between fork and exec: only calls that are safe in the
// child of a process with threads, no allocation. A failure is written to
// `report` as the system's error number.
class ChildSide {
 public:
  ChildSide(const ChildSetup& setup, const char* file, char* const* argv, char* const* envp,
            pid_t parent, int report)
      : setup_(setup), file_(file), argv_(argv), envp_(envp), parent_(parent), report_(report) {}

  [[noreturn]] void run() const {
    ::setpgid(0, 0);
    if (setup_.diesWithParent) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::getppid() != parent_) ::_exit(127);  // the parent is gone already
    }
    resetSignals();
    if (setup_.fileSizeLimit) limitFileSizes(*setup_.fileSizeLimit);
    for (const ChildDescriptors::Placement& p : setup_.descriptors.placed())
      if (!placed(p)) fail();
    if (setup_.workingFolder && ::chdir(setup_.workingFolder->c_str()) != 0) fail();
    ::execve(file_, argv_, envp_);
    fail();
  }

 private:
  void resetSignals() const {
    struct sigaction current {};
    for (int s = 1; s < NSIG; ++s) {
      if (s == SIGKILL || s == SIGSTOP || ::sigaction(s, nullptr, &current) != 0) continue;
      if (s == SIGXFSZ && setup_.keepIgnoredFileSizeSignal && current.sa_handler == SIG_IGN)
        continue;
      struct sigaction byDefault {};
      byDefault.sa_handler = SIG_DFL;
      ::sigaction(s, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
  }

  static void limitFileSizes(std::uint64_t limit) {
    rlimit lowered{};
    if (::getrlimit(RLIMIT_FSIZE, &lowered) != 0) return;
    lowered.rlim_cur = std::min<rlim_t>(limit, lowered.rlim_max);
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }

  static bool placed(const ChildDescriptors::Placement& p) {
    if (p.ours == p.target) return ::fcntl(p.target, F_SETFD, 0) == 0;  // kept across exec
    if (p.ours >= 0) return ::dup2(p.ours, p.target) == p.target;
    if (p.path.empty()) {
      ::close(p.target);
      return true;
    }
    const int fd = ::open(p.path.c_str(), p.flags, 0600);
    if (fd < 0) return false;
    if (fd == p.target) return true;
    const bool moved = ::dup2(fd, p.target) == p.target;
    ::close(fd);
    return moved;
  }

  [[noreturn]] void fail() const {
    const int error = errno;
    while (::write(report_, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
  }

  const ChildSetup& setup_;
  const char* file_;
  char* const* argv_;
  char* const* envp_;
  pid_t parent_;
  int report_;
};

// A close-on-exec pipe on which the child reports a failure to start; its
// writing end above every descriptor the child is given.
bool reportPipe(const ChildDescriptors& descriptors, int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) return false;
  int highest = STDERR_FILENO;
  for (const auto& p : descriptors.placed()) highest = std::max(highest, p.target);
  if (ends[1] > highest) return true;
  const int above = ::fcntl(ends[1], F_DUPFD_CLOEXEC, highest + 1);
  ::close(ends[1]);
  ends[1] = above;
  if (above >= 0) return true;
  ::close(ends[0]);
  return false;
}

// The child's report: 0 once its program runs, else the error it failed with.
int reportOf(int reading) {
  int error = 0;
  ssize_t got;
  while ((got = ::read(reading, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}
#endif

}  // namespace

void ChildDescriptors::nothingAt(int target) { open(target, "/dev/null", O_RDWR); }

std::optional<std::string> programFile(const std::string& program) {
  if (program.find('/') != std::string::npos) return program;
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "/usr/bin:/bin";
  while (true) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    const std::string file =
        (folder.empty() ? std::string(".") : std::string(folder)) + "/" + program;
    if (isExecutableFile(file)) return file;
    if (colon == std::string_view::npos) return std::nullopt;
    folders.remove_prefix(colon + 1);
  }
}

ChildStart startChild(const ChildSetup& setup) {
  ChildStart start;
#ifdef __EMSCRIPTEN__
  // The web build runs under Node, whose C library starts no child processes.
  static_cast<void>(setup);
  start.error = ENOSYS;
  return start;
#else
  const std::optional<std::string> file =
      setup.words.empty() ? std::nullopt : programFile(setup.words.front());
  if (!file) {
    start.error = ENOENT;
    start.programFailed = true;
    return start;
  }
  std::vector<std::string> words = setup.words;
  std::vector<std::string> environment;
  if (setup.environment) environment = *setup.environment;
  const std::vector<char*> argv = pointersTo(words);
  const std::vector<char*> envp = pointersTo(environment);
  int report[2];
  if (!reportPipe(setup.descriptors, report)) {
    start.error = errno;
    return start;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    ChildSide(setup, file->c_str(), argv.data(), setup.environment ? envp.data() : environ, parent,
              report[1])
        .run();
  const int forkError = errno;
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    start.error = forkError;
    return start;
  }
  const int failure = reportOf(report[0]);
  ::close(report[0]);
  if (failure == 0) {
    start.pid = pid;
    return start;
  }
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  start.error = failure;
  start.programFailed = true;
  return start;
#endif
}
