/*
 * Runs ffmpeg as a child that takes frames over a socket, and runs short questions to ffmpeg or
 * ffprobe with no input at all. A video goes through start, then send for its bytes, then finish,
 * which closes the input, waits, and turns exit status and messages into one reason. Both paths
 * collect the child's output in memory files, so no thread has to drain a pipe while the child
 * runs. The sizes of those files also serve as signs of work for the Patience that bounds each
 * wait.
 */
#include "tools/formix-run/video/ffmpeg_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>

#include "tools/formix-run/video/patience.h"

namespace {

constexpr const char* program = "ffmpeg";
constexpr int inputDescriptor = 3;     // "pipe:3" in the arguments
constexpr int progressDescriptor = 4;  // "-progress pipe:4"
constexpr auto encodersLimit = std::chrono::seconds(10);

// Resets the number to -1, so closing twice does nothing: closeAll runs after a failed start or a
// finish and again in the destructor, when the old number may already belong to another file.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// A descriptor that is not open, or cannot be examined, counts as 0 bytes.
std::uint64_t sizeOf(int fd) {
  struct stat status {};
  return fd >= 0 && ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
}

// The total_size of the last block of the progress report, if that block
// ends the report ("progress=end"): what the muxer says it wrote.
std::optional<std::uint64_t> finalSize(const std::string& report) {
  // Searching backwards from the end marker skips the totals of earlier blocks: with
  // total_size=100, progress=continue, total_size=250, progress=end, the result is 250. A report
  // cut off before its end marker gives no size.
  const std::size_t end = report.rfind("progress=end");
  if (end == std::string::npos) return std::nullopt;
  const std::size_t at = report.rfind("total_size=", end);
  if (at == std::string::npos) return std::nullopt;
  std::uint64_t size = 0;
  // 11 is the length of "total_size=".
  std::istringstream(report.substr(at + 11)) >> size;
  return size;
}

}  // namespace

int memoryFile(const char* name) {
  return aboveChildDescriptors(::memfd_create(name, MFD_CLOEXEC));
}

// Rewinds first, because the child's writes leave the offset at the end. Descriptors duplicated
// from this one share that offset, so the callers read only after the child has ended; rewinding
// earlier would make it write over its own output.
std::string memoryFileText(int fd) {
  std::string text;
  if (fd < 0 || ::lseek(fd, 0, SEEK_SET) != 0) return text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

std::string startFailure(const std::string& name, int failure) {
  if (failure == ENOENT)
    return "FFmpeg is missing: there is no program '" + name +
           "' on the PATH (scripts/install-deps installs it)";
  return openFailure("cannot start " + name, failure);
}

// "[libx264 @ 0x1] broken" gives "broken". Lines that are empty once the prefix, trailing spaces
// and carriage returns are gone are passed over; if none is left, the result is empty.
std::string firstFfmpegMessage(const std::string& messages) {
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

FfmpegProcess::~FfmpegProcess() {
  // The child is killed before its descriptors are closed, so it never goes on running without a
  // reader of its output.
  abort();
  closeAll();
}

void FfmpegProcess::closeAll() {
  closeFd(input_);
  closeFd(messageFd_);
  closeFd(progressFd_);
}

bool FfmpegProcess::start(const std::vector<std::string>& arguments, std::string& error) {
  int ends[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
    error = openFailure("cannot make the pipe to ffmpeg", errno);
    return false;
  }
  input_ = aboveChildDescriptors(ends[0]);
  int childEnd = aboveChildDescriptors(ends[1]);
  // Each descriptor is made only if those before it were, so the one test of progressFd_ below
  // covers all four.
  if (input_ >= 0 && childEnd >= 0) messageFd_ = memoryFile("ffmpeg-messages");
  if (messageFd_ >= 0) progressFd_ = memoryFile("ffmpeg-progress");
  // The input must not block: send has to come back from a full socket to look for a stop signal.
  if (progressFd_ < 0 || ::fcntl(input_, F_SETFL, O_NONBLOCK) != 0) {
    error = openFailure("cannot make the pipe to ffmpeg", errno);
    closeFd(childEnd);
    closeAll();
    return false;
  }
  ::shutdown(input_, SHUT_RD);
  ChildDescriptors descriptors;
  descriptors.nothingAt(0);
  descriptors.nothingAt(1);
  descriptors.place(messageFd_, 2);
  descriptors.place(childEnd, inputDescriptor);
  descriptors.place(progressFd_, progressDescriptor);
  std::vector<std::string> words{"-progress", "pipe:" + std::to_string(progressDescriptor)};
  words.insert(words.end(), arguments.begin(), arguments.end());
  int failure = 0;
  const bool started = child_.start(program, words, descriptors, failure);
  // The parent's copy of the child's end must go even after a good start. While it stayed open,
  // the socket would still have a reader after ffmpeg died, and send would see a full buffer
  // instead of an error.
  closeFd(childEnd);
  if (!started) {
    error = startFailure(program, failure);
    closeAll();
  }
  return started;
}

// A sum of counts that grow while the child works: bytes it took, and bytes of progress and
// messages it wrote. Patience looks only for a change, so the units need not mean anything
// together.
std::uint64_t FfmpegProcess::workShown() const {
  return sent_ + sizeOf(progressFd_) + sizeOf(messageFd_);
}

// Loops until all bytes are taken, since a socket may accept only part of them. A false return
// leaves gaveUp_ unset when ffmpeg stopped reading, and sets it when the patience ran out.
bool FfmpegProcess::send(const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  Patience patience;
  while (size > 0) {
    const ssize_t n = ::send(input_, at, size, MSG_NOSIGNAL);
    if (n > 0) {
      at += n;
      size -= static_cast<std::size_t>(n);
      sent_ += static_cast<std::uint64_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 || errno != EAGAIN) return false;  // it stopped reading
    pollfd writable{input_, POLLOUT, 0};
    // Each 50 ms without room brings one look at the patience. Any other result of poll, an error
    // or a closed peer included, goes back to send, which reports what happened.
    while (::poll(&writable, 1, 50) == 0)
      if (patience.exhausted(workShown())) return !(gaveUp_ = true);
  }
  return true;
}

bool FfmpegProcess::finish(std::string& error) {
  // End of input is what tells ffmpeg to write its last frames and trailer; waiting with the
  // socket open would wait for ever.
  closeFd(input_);
  if (!child_.running()) {
    error = "ffmpeg was ended";
    closeAll();
    return false;
  }
  Patience patience;
  // Nothing more is sent from here on, so the signs of work are the growing progress report and
  // messages.
  if (!child_.waitFor([&] { return patience.exhausted(workShown()); }, exit_)) {
    gaveUp_ = true;
    child_.kill();
    closeAll();
    error = "ffmpeg did no work for " + std::to_string(Patience::grace.count()) +
            " s after the stop signal";
    return false;
  }
  // Both files are read after the child has ended and before closeAll drops them. The messages are
  // kept after a success too, for callers who look there for failed writes.
  messages_ = memoryFileText(messageFd_);
  reportedSize_ = finalSize(memoryFileText(progressFd_));
  closeAll();
  if (exit_.code == 0) return true;
  const std::string first = firstFfmpegMessage(messages_);
  // Exit code 1 with the message "[x @ 0x1] Bad size" gives "ffmpeg failed (exit code 1): Bad
  // size". Without a positive code, the signal supplies the reason.
  error = exit_.code > 0            ? "ffmpeg failed (exit code " + std::to_string(exit_.code) + ")"
          : exit_.signal == SIGXFSZ ? "the video grew past the limit on file sizes (ulimit -f)"
                                    : "ffmpeg was ended by signal " + std::to_string(exit_.signal);
  if (!first.empty()) error += ": " + first;
  return false;
}

// Leaves input_ open on purpose: another thread may be inside send, and a closed number could be
// reused under it.
void FfmpegProcess::abort() { child_.kill(); }

// True means that the program ran to its end, not that it succeeded; callers must look at
// answer.exit themselves.
bool askProgram(const Question& question, Answer& answer, std::string& error) {
  const int output = memoryFile("child-output");
  const int messages = output >= 0 ? memoryFile("child-messages") : -1;
  // Saved at once, since the close calls in closeBoth may change errno before the message is made.
  const int failure = errno;
  const auto closeBoth = [&] {
    if (output >= 0) ::close(output);
    if (messages >= 0) ::close(messages);
  };
  if (messages < 0) {
    closeBoth();
    error = openFailure("cannot open the files for " + question.doing, failure);
    return false;
  }
  ChildDescriptors descriptors;
  descriptors.nothingAt(0);
  descriptors.place(output, 1);
  descriptors.place(messages, 2);
  ChildProgram child;
  int startError = 0;
  if (!child.start(question.program, question.arguments, descriptors, startError)) {
    closeBoth();
    error = startFailure(question.program, startError);
    return false;
  }
  Patience patience(question.limit);
  // No work is passed here, so the count stays 0: after a stop signal the program has the plain
  // grace to end, however busy it is.
  if (!child.waitFor([&] { return patience.exhausted(); }, answer.exit)) {
    child.kill();
    closeBoth();
    error = patience.timedOut() ? question.program + " did not " + question.done + " within " +
                                      std::to_string(question.limit.count()) + " s"
                                : "stopped while " + question.doing;
    return false;
  }
  answer.output = memoryFileText(output);
  answer.firstMessage = firstFfmpegMessage(memoryFileText(messages));
  closeBoth();
  return true;
}

bool ffmpegHasEncoder(std::string_view encoder, std::string_view codec, std::string& error) {
  Answer answer;
  if (!askProgram({program,
                   {"-hide_banner", "-loglevel", "error", "-encoders"},
                   encodersLimit,
                   "asking ffmpeg for its encoders",
                   "answer 'ffmpeg -encoders'"},
                  answer, error))
    return false;
  const ChildExit& exit = answer.exit;
  if (exit.code != 0) {
    error = "'ffmpeg -encoders' failed (" +
            (exit.code > 0 ? "exit code " + std::to_string(exit.code)
                           : "signal " + std::to_string(exit.signal)) +
            ")" + (answer.firstMessage.empty() ? "" : ": " + answer.firstMessage);
    return false;
  }
  // Lines as " V....D libx264   libx264 H.264 / AVC ...": flags, name, description.
  std::istringstream lines(answer.output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string flags, name;
    // The second word must equal the encoder's name in full, so asking for "x264" does not match a
    // line for "libx264".
    if (words >> flags >> name && name == encoder) return true;
  }
  error = "the FFmpeg of this system has no " + std::string(codec) + " encoder ('" +
          std::string(encoder) + "')";
  return false;
}
