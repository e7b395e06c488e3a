// Starting a child program, as the tools and the tests start theirs: no shell
// is involved; the child runs in a process group of its own, so that a Ctrl-C
// at the terminal reaches the parent alone and killing the group takes
// whatever the child started; every signal is at its default and none is
// blocked, whatever the parent's are.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The child's descriptors, placed in the order given.
class ChildDescriptors {
 public:
  struct Placement {
    int target;
    int ours;          // -1: `path` opened, or nothing with an empty path
    std::string path;  // opened with `flags`, created with mode 0600
    int flags = 0;
  };

  // `ours` at `target`.
  void place(int ours, int target) { placed_.push_back({target, ours, {}, 0}); }
  // The file opened at `target`.
  void open(int target, std::string path, int flags) {
    placed_.push_back({target, -1, std::move(path), flags});
  }
  // /dev/null for reading and writing at `target`.
  void nothingAt(int target);
  // `target` closed.
  void close(int target) { placed_.push_back({target, -1, {}, 0}); }
  [[nodiscard]] const std::vector<Placement>& placed() const { return placed_; }

 private:
  std::vector<Placement> placed_;
};

struct ChildSetup {
  // The program (a path, or a name without a slash looked up on the PATH)
  // and its arguments.
  std::vector<std::string> words;
  // "NAME=VALUE" entries in place of this process's environment, when set.
  std::optional<std::vector<std::string>> environment;
  ChildDescriptors descriptors;
  std::optional<std::string> workingFolder;
  // An ignored SIGXFSZ stays ignored, so that the child's write past a limit
  // on file sizes fails as on a full disk instead of ending it.
  bool keepIgnoredFileSizeSignal = false;
  // The child is killed when this process ends, however it ends.
  bool diesWithParent = false;
  // Every file the child writes stays below this many bytes.
  std::optional<std::uint64_t> fileSizeLimit;
};

struct ChildStart {
  pid_t pid = -1;  // the running child, or -1
  int error = 0;   // the system's error number when it did not start
  // The failure was the program's: not found, not executable, or its setup
  // (a descriptor, the working folder) failed in the child.
  bool programFailed = false;
};

// Starts the child and answers once its program runs or could not be run.
// Safe in a process with threads: the child calls only what is safe there.
[[nodiscard]] ChildStart startChild(const ChildSetup& setup);

// The file that `program` names: itself when it holds a slash, else the first
// executable file of that name in a folder of the PATH.
[[nodiscard]] std::optional<std::string> programFile(const std::string& program);
