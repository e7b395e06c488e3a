#include "tools/formix-sweep/run_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

constexpr auto noDeadline = std::chrono::steady_clock::time_point::max();

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

[[noreturn]] void execChild(const std::string& program, const std::vector<std::string>& arguments,
                            int out, int err, pid_t parent) {
  // Dies with the sweep; the parent may already be gone by now.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  // A group of its own: Ctrl+C at the terminal reaches the sweep, which ends its runs itself.
  ::setpgid(0, 0);
  const int null = ::open("/dev/null", O_RDONLY);
  if (null >= 0) ::dup2(null, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& word : arguments) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  ::execvp(program.c_str(), argv.data());
  const std::string message = "cannot start " + program + ": " + std::strerror(errno) + "\n";
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, message.data(), message.size());
  ::_exit(127);
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return 255;
}

}  // namespace

RunPool::RunPool(std::string program, unsigned slots, std::optional<double> timeoutSeconds)
    : program_(std::move(program)), slots_(std::max(slots, 1u)), timeout_(timeoutSeconds) {}

RunPool::~RunPool() {
  for (Child& child : children_) {
    ::kill(child.pid, SIGKILL);
    ::waitpid(child.pid, nullptr, 0);
    closeFd(child.out);
    closeFd(child.err);
  }
}

bool RunPool::start(std::uint64_t index, const std::vector<std::string>& arguments,
                    std::string& error) {
  int out[2], err[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(err, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) execChild(program_, arguments, out[1], err[1], parent);
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    error = std::string("cannot start a run: ") + std::strerror(errno);
    ::close(out[0]);
    ::close(err[0]);
    return false;
  }
  Child child{index, pid, out[0], err[0], {}, {}, noDeadline};
  if (timeout_)
    child.deadline = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(*timeout_));
  children_.push_back(std::move(child));
  return true;
}

void RunPool::readFrom(int& fd, std::string& text) {
  char buffer[1 << 14];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  else if (n == 0 || errno != EINTR)
    closeFd(fd);
}

int RunPool::pollTimeoutMs() const {
  auto nearest = noDeadline;
  for (const Child& child : children_) nearest = std::min(nearest, child.deadline);
  if (nearest == noDeadline) return 1000;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      nearest - std::chrono::steady_clock::now());
  return static_cast<int>(std::clamp<long long>(left.count() + 1, 0, 1000));
}

void RunPool::killOverdue() {
  const auto now = std::chrono::steady_clock::now();
  for (Child& child : children_)
    if (!child.timedOut && now >= child.deadline) {
      ::kill(child.pid, SIGKILL);
      child.timedOut = true;
    }
}

std::vector<FinishedRun> RunPool::wait(int patienceMs) {
  std::vector<FinishedRun> finished;
  const auto givingUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  while (finished.empty() && !children_.empty()) {
    if (patienceMs >= 0 && std::chrono::steady_clock::now() >= givingUp) break;
    std::vector<pollfd> fds;
    std::vector<std::pair<int*, std::string*>> owners;
    for (Child& child : children_) {
      if (child.out >= 0) {
        fds.push_back({child.out, POLLIN, 0});
        owners.emplace_back(&child.out, &child.outText);
      }
      if (child.err >= 0) {
        fds.push_back({child.err, POLLIN, 0});
        owners.emplace_back(&child.err, &child.errText);
      }
    }
    // With every pipe closed a child is about to end: poll then only sleeps a moment.
    int timeout = fds.empty() ? 1 : pollTimeoutMs();
    if (patienceMs >= 0) timeout = std::min(timeout, patienceMs);
    const int ready = ::poll(fds.data(), fds.size(), timeout);
    if (ready > 0)
      for (std::size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents != 0) readFrom(*owners[i].first, *owners[i].second);
    killOverdue();
    for (auto it = children_.begin(); it != children_.end();) {
      int status = 0;
      if (it->out >= 0 || it->err >= 0 || ::waitpid(it->pid, &status, WNOHANG) != it->pid) {
        ++it;
        continue;
      }
      finished.push_back({it->index, std::move(it->outText), std::move(it->errText),
                          it->timedOut ? 124 : exitCodeOf(status), it->timedOut});
      it = children_.erase(it);
    }
  }
  return finished;
}
