#include "tools/formix-sweep/run_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/process/child_start.h"

namespace {

constexpr auto noDeadline = std::chrono::steady_clock::time_point::max();

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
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
  ChildSetup setup;
  setup.words = {program_};
  setup.words.insert(setup.words.end(), arguments.begin(), arguments.end());
  // Dies with the sweep: a killed sweep leaves no runs behind.
  setup.diesWithParent = true;
  setup.descriptors.open(STDIN_FILENO, "/dev/null", O_RDONLY);
  setup.descriptors.place(out[1], STDOUT_FILENO);
  setup.descriptors.place(err[1], STDERR_FILENO);
  const ChildStart started = startChild(setup);
  const pid_t pid = started.pid;
  ::close(out[1]);
  ::close(err[1]);
  if (pid < 0) {
    ::close(out[0]);
    ::close(err[0]);
    // A program that cannot run is a failed run, told as its own words would tell it.
    if (started.programFailed) {
      unstarted_.push_back({index, "",
                            "cannot start " + program_ + ": " + std::strerror(started.error) + "\n",
                            127, false});
      return true;
    }
    error = std::string("cannot start a run: ") + std::strerror(started.error);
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
  std::vector<FinishedRun> finished = std::move(unstarted_);
  unstarted_.clear();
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
