#include "tools/formix-run/ffmpeg_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

constexpr const char* program = "ffmpeg";
constexpr int inputDescriptor = 3;  // "pipe:3" in the arguments

// A copy of `fd` at 10 or above, so that placing the child's descriptors 0 to 3
// cannot overwrite one of the others; the original is closed.
int highDescriptor(int fd) {
  if (fd < 0) return fd;
  const int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Descriptors and signal state of a child: its own process group, so that a
// Ctrl-C at the terminal reaches this program alone, which ends the video in
// order; default signal handling and no blocked signals whatever ours are.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &all);
    posix_spawnattr_setpgroup(&attributes_, 0);
    posix_spawnattr_setflags(
        &attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  void place(int fd, int target) { posix_spawn_file_actions_adddup2(&actions_, fd, target); }
  void nothingAt(int target, int flags) {
    posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", flags, 0);
  }

  // The child's process id, or -1 with the reason.
  pid_t spawn(const std::vector<std::string>& arguments, std::string& error) {
    std::vector<char*> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> words = arguments;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failure = posix_spawnp(&pid, program, &actions_, &attributes_, argv.data(), environ);
    if (failure == 0) return pid;
    error = failure == ENOENT ? "FFmpeg is missing: there is no program 'ffmpeg' on the PATH "
                                "(scripts/install-deps installs it)"
                              : std::string("cannot start ffmpeg: ") + std::strerror(failure);
    return -1;
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// Waits for `pid`; its exit status, or -1 when it did not exit (a signal ended it).
int waitFor(pid_t pid, double* cpuSeconds, int* signalNumber) {
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0)
    if (errno != EINTR) return -1;
  if (cpuSeconds) {
    const auto seconds = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    *cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (signalNumber) *signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return -1;
}

std::string readAll(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// The first line that says something, without FFmpeg's "[name @ 0x...] " prefix.
std::string firstMessage(const std::string& messages) {
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);) {
    if (line.size() > 1 && line.front() == '[') {
      const std::size_t close = line.find("] ");
      if (close != std::string::npos) line.erase(0, close + 2);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) return line;
  }
  return {};
}

}  // namespace

FfmpegProcess::~FfmpegProcess() { kill(); }

bool FfmpegProcess::start(const std::vector<std::string>& arguments, std::string& error) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = std::string("cannot make the pipe to ffmpeg: ") + std::strerror(errno);
    return false;
  }
  input_ = highDescriptor(ends[0]);
  int childEnd = highDescriptor(ends[1]);
  messageFd_ = highDescriptor(::memfd_create("ffmpeg-messages", MFD_CLOEXEC));
  if (input_ < 0 || childEnd < 0 || messageFd_ < 0) {
    error = std::string("cannot make the pipe to ffmpeg: ") + std::strerror(errno);
    closeFd(childEnd);
    kill();
    return false;
  }
  ::shutdown(input_, SHUT_RD);
  SpawnSetup setup;
  setup.nothingAt(0, O_RDONLY);
  setup.nothingAt(1, O_WRONLY);
  setup.place(messageFd_, 2);
  setup.place(childEnd, inputDescriptor);
  pid_ = setup.spawn(arguments, error);
  closeFd(childEnd);
  if (pid_ < 0) kill();
  return pid_ > 0;
}

bool FfmpegProcess::send(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::send(input_, at, size, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FfmpegProcess::finish(std::string& error) {
  closeFd(input_);
  if (pid_ <= 0) {
    error = "ffmpeg was ended";
    closeFd(messageFd_);
    return false;
  }
  int signalNumber = 0;
  const int exitCode = waitFor(pid_, &cpuSeconds_, &signalNumber);
  pid_ = -1;
  ::lseek(messageFd_, 0, SEEK_SET);
  messages_ = readAll(messageFd_);
  closeFd(messageFd_);
  if (exitCode == 0) return true;
  const std::string first = firstMessage(messages_);
  error = exitCode > 0 ? "ffmpeg failed (exit code " + std::to_string(exitCode) + ")"
                       : "ffmpeg was ended by signal " + std::to_string(signalNumber);
  if (!first.empty()) error += ": " + first;
  return false;
}

void FfmpegProcess::abort() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  waitFor(pid_, nullptr, nullptr);
  pid_ = -1;
}

void FfmpegProcess::kill() {
  abort();
  closeFd(input_);
  closeFd(messageFd_);
}

bool ffmpegHasEncoder(std::string_view encoder, std::string_view codec, std::string& error) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    error = std::string("cannot ask ffmpeg for its encoders: ") + std::strerror(errno);
    return false;
  }
  int reading = highDescriptor(ends[0]);
  int writing = highDescriptor(ends[1]);
  SpawnSetup setup;
  setup.nothingAt(0, O_RDONLY);
  setup.place(writing, 1);
  setup.nothingAt(2, O_WRONLY);
  const pid_t pid = setup.spawn({"-hide_banner", "-loglevel", "error", "-encoders"}, error);
  closeFd(writing);
  std::string list;
  if (pid > 0) list = readAll(reading);
  closeFd(reading);
  if (pid < 0) return false;
  if (waitFor(pid, nullptr, nullptr) != 0) {
    error = "ffmpeg does not answer 'ffmpeg -encoders'";
    return false;
  }
  // Lines as " V....D libx264   libx264 H.264 / AVC ...": flags, name, description.
  std::istringstream lines(list);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string flags, name;
    if (words >> flags >> name && name == encoder) return true;
  }
  error = "the FFmpeg of this system has no " + std::string(codec) + " encoder ('" +
          std::string(encoder) + "')";
  return false;
}
