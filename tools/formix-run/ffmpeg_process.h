// The ffmpeg program as a child process: it reads raw frames from a socket on
// its descriptor 3 ("pipe:3") and writes its messages into memory that is read
// when it ends. A socket rather than a pipe so that a write to an encoder that
// has failed answers an error instead of raising SIGPIPE in the whole program.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class FfmpegProcess {
 public:
  FfmpegProcess() = default;
  ~FfmpegProcess();  // kills a process still running
  FfmpegProcess(const FfmpegProcess&) = delete;
  FfmpegProcess& operator=(const FfmpegProcess&) = delete;

  // Starts `ffmpeg` from the PATH with `arguments`; false with the reason.
  [[nodiscard]] bool start(const std::vector<std::string>& arguments, std::string& error);
  [[nodiscard]] bool running() const { return pid_ > 0; }
  // Hands bytes to its input; false when it no longer reads them (it failed).
  // One thread at a time.
  [[nodiscard]] bool send(const void* data, std::size_t size);
  // Ends its input and waits for it; false when it failed, with its first message.
  [[nodiscard]] bool finish(std::string& error);
  // Kills it and waits for it; a send from another thread then fails. The
  // input stays open until `finish` or the destructor.
  void abort();
  // Processor seconds (user and system) the finished process took.
  [[nodiscard]] double cpuSeconds() const { return cpuSeconds_; }
  // All it wrote on its standard error stream, once finished.
  [[nodiscard]] const std::string& messages() const { return messages_; }

 private:
  void kill();

  pid_t pid_ = -1;
  int input_ = -1;      // our end of the socket
  int messageFd_ = -1;  // its standard error stream
  double cpuSeconds_ = 0;
  std::string messages_;
};

// Whether the ffmpeg program is on the PATH and has `encoder`; false with a
// message that says which of the two is missing.
[[nodiscard]] bool ffmpegHasEncoder(std::string_view encoder, std::string_view codec,
                                    std::string& error);
