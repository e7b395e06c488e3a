// A program the run starts and waits for (ffmpeg, ffprobe): found on the PATH,
// in a process group of its own, so that a Ctrl-C at the terminal reaches this
// program alone, which ends the child in order, and so that killing the group
// takes whatever the child started with it. An ignored SIGXFSZ stays ignored
// in the child. Every wait on it is bounded by the caller's rule of patience.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/process/child_start.h"

struct ChildExit {
  int code = -1;          // the exit code, or -1 when a signal ended it
  int signal = 0;         // the signal that ended it
  double cpuSeconds = 0;  // user and system
};

class ChildProgram {
 public:
  ChildProgram() = default;
  ~ChildProgram();  // kills the group of a child still running
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  // Starts `program` from the PATH with `arguments`; false with the system's
  // error number (ENOENT: no such program on the PATH).
  [[nodiscard]] bool start(const std::string& program, const std::vector<std::string>& arguments,
                           const ChildDescriptors& descriptors, int& failure);
  [[nodiscard]] bool running() const { return pid_ > 0; }

  // Whether it has ended; its exit is then kept for `waitFor`.
  [[nodiscard]] bool ended();
  // Waits until it ends, asking `giveUp` every few milliseconds; true with
  // its exit, or false (the child still running) once `giveUp` answers true.
  [[nodiscard]] bool waitFor(const std::function<bool()>& giveUp, ChildExit& exit);
  // Kills its whole process group and waits for the child.
  void kill();

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  ChildExit exit_;
};

// Whether `program` is an executable file in a folder of the PATH.
[[nodiscard]] inline bool onPath(const std::string& program) {
  return programFile(program).has_value();
}

// The highest descriptor a child is given.
inline constexpr int highestChildDescriptor = 4;

// `fd`, or a copy of it above highestChildDescriptor when it is not, where
// placing a child's descriptors cannot overwrite it; the original is then
// closed. -1 stays -1, and so does a copy that cannot be had.
[[nodiscard]] int aboveChildDescriptors(int fd);

// "WHAT: REASON", and when the reason is the limit of open files, a word on it.
[[nodiscard]] std::string openFailure(const std::string& what, int error);
