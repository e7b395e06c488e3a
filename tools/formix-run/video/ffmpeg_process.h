// The ffmpeg program as a child process: it reads raw frames from a socket on
// its descriptor 3 ("pipe:3"), reports its progress on descriptor 4 and writes
// its messages on its standard error stream, both into memory that is read
// when it ends. A socket rather than a pipe so that a write to an encoder that
// has failed answers an error instead of raising SIGPIPE in the whole program.
// Every wait on it keeps to a Patience: after a stop signal, an encoder that
// shows no sign of work for a few seconds is killed with its process group.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/formix-run/video/child_program.h"

class FfmpegProcess {
 public:
  FfmpegProcess() = default;
  ~FfmpegProcess();  // kills a process still running
  FfmpegProcess(const FfmpegProcess&) = delete;
  FfmpegProcess& operator=(const FfmpegProcess&) = delete;

  // Starts `ffmpeg` from the PATH with `arguments`, to which it adds the
  // progress report; false with the reason.
  [[nodiscard]] bool start(const std::vector<std::string>& arguments, std::string& error);
  [[nodiscard]] bool running() const { return child_.running(); }
  // Hands bytes to its input; false when it no longer reads them (it failed),
  // or when it showed no work for the grace after a stop signal (gaveUp).
  // One thread at a time.
  [[nodiscard]] bool send(const void* data, std::size_t size);
  // Ends its input and waits for it; false when it failed, with the reason
  // and its first message.
  [[nodiscard]] bool finish(std::string& error);
  // Kills it and its group and waits for it; a send from another thread then
  // fails. The input stays open until `finish` or the destructor.
  void abort();
  // Whether a send or `finish` gave up on it after a stop signal.
  [[nodiscard]] bool gaveUp() const { return gaveUp_; }

  // Processor seconds (user and system) the finished process took.
  [[nodiscard]] double cpuSeconds() const { return exit_.cpuSeconds; }
  // All it wrote on its standard error stream, once finished.
  [[nodiscard]] const std::string& messages() const { return messages_; }
  // The bytes it said it wrote in all, once it has finished and said so.
  [[nodiscard]] std::optional<std::uint64_t> reportedSize() const { return reportedSize_; }

 private:
  [[nodiscard]] std::uint64_t workShown() const;
  void closeAll();

  ChildProgram child_;
  int input_ = -1;       // our end of the socket
  int messageFd_ = -1;   // its standard error stream
  int progressFd_ = -1;  // its progress report
  std::uint64_t sent_ = 0;
  bool gaveUp_ = false;
  ChildExit exit_;
  std::string messages_;
  std::optional<std::uint64_t> reportedSize_;
};

// A question to one of FFmpeg's programs (ffmpeg, ffprobe), answered on its
// standard output within a time limit.
struct Question {
  std::string program;
  std::vector<std::string> arguments;
  std::chrono::seconds limit;
  std::string doing;  // "reading the video back", for messages
  std::string done;   // "read the video", for the message of a time limit run out
};

struct Answer {
  ChildExit exit;
  std::string output;
  std::string firstMessage;  // of its standard error stream
};

// Runs the program and waits for it as a Patience of the question's limit
// allows; false with the reason when it cannot be started or is given up.
[[nodiscard]] bool askProgram(const Question& question, Answer& answer, std::string& error);

// Whether the ffmpeg program is on the PATH and has `encoder`, asked within a
// time limit; false with a message that says which of the two is missing, or
// why ffmpeg could not be asked.
[[nodiscard]] bool ffmpegHasEncoder(std::string_view encoder, std::string_view codec,
                                    std::string& error);

// The first line of FFmpeg's messages that says something, without its
// "[name @ 0x...] " prefix.
[[nodiscard]] std::string firstFfmpegMessage(const std::string& messages);

// A file in memory for a child's output, above the child's descriptors; -1
// with errno set when none can be had.
[[nodiscard]] int memoryFile(const char* name);
// All of a memory file's bytes.
[[nodiscard]] std::string memoryFileText(int fd);

// "FFmpeg is missing: ..." or "cannot start ffmpeg: ..." for the error
// number that starting `program` gave.
[[nodiscard]] std::string startFailure(const std::string& program, int failure);
