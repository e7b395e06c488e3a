#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Runs a program end to end, as a test sees it from outside: its standard
// output, standard error and exit code.
namespace test_support {

// A signal sent to the program while it runs, as a user or a system would send
// it: once, to the program itself (not to what it started), the first time
// `due` answers true.
struct Interruption {
  int signal = 0;
  // Asked with the standard output read so far, after every read and every
  // 10 ms in between, until it answers true.
  std::function<bool(const std::string& output)> due;
};

// The conditions a program is started in, to bring about faults on purpose.
struct RunConditions {
  // Every file the program writes stays below this many bytes. SIGXFSZ stays
  // at its default, as a user's shell leaves it: a write past the limit ends
  // a program that does not ignore the signal itself.
  std::optional<std::size_t> fileSizeLimit;
  // Where the standard input comes from instead of the run's `input`, such as
  // a named pipe that the test writes to while the program runs.
  std::optional<std::string> inputFile;
  // Where the standard output goes instead of the pipe the run reads, such as
  // /dev/full; ProgramRun::output then stays empty.
  std::optional<std::string> outputFile;
  // The folder the program runs in instead of this process's, so that files
  // its words name relative to it land there; the program's path must then
  // be absolute or a name looked up on the PATH.
  std::optional<std::string> workingFolder;
  // Standard descriptors (0 to 2) that are closed when the program starts.
  std::vector<int> closedDescriptors;
  // Variables of this process's environment that the program does not get.
  std::vector<std::string> unsetVariables;
  // A signal sent while the program runs.
  std::optional<Interruption> interruption;
  // How long the program may run before it counts as hung and is killed with
  // everything it started.
  std::chrono::milliseconds patience{60000};
};

struct ProgramRun {
  int exitCode = -1;         // 128 + the signal when a signal ended it; -1 when it did not start
  int signal = 0;            // the signal that ended it; 0 when it exited
  std::string output;        // standard output
  std::string errors;        // standard error
  bool hung = false;         // it outlasted the patience and was killed
  bool interrupted = false;  // the interruption's signal was sent
};

// Starts `program` (a path, or a name without a slash looked up on this
// process's PATH; no shell is involved) with `arguments`, `input` as its
// standard input (a regular file), and this process's environment less every
// CHIPCARD_* and MAGCARD_* variable (the console programs' devices, so that no
// setting of the developer's reaches a test) plus `environment` ("NAME=VALUE"
// entries, each in place of this process's variable of that name), every
// signal at its default disposition and none blocked. Its standard output and
// error are pipes, which no file size limit reaches. Waits for it to end.
[[nodiscard]] ProgramRun runProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment,
                                    const std::string& input = {},
                                    const RunConditions& conditions = {});

}  // namespace test_support
