#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// Runs a program end to end, as a test sees it from outside: its standard
// output, standard error and exit code.
namespace test_support {

// The conditions a program is started in, to bring about faults on purpose.
struct RunConditions {
  // Every file the program writes stays below this many bytes, and SIGXFSZ is
  // ignored, so that a write past it fails (EFBIG) as on a full disk.
  std::optional<std::size_t> fileSizeLimit;
  // Where the standard output goes instead of the pipe the run reads, such as
  // /dev/full; ProgramRun::output then stays empty.
  std::optional<std::string> outputFile;
  // Standard descriptors (0 to 2) that are closed when the program starts.
  std::vector<int> closedDescriptors;
  // How long the program may run before it counts as hung and is killed with
  // everything it started.
  std::chrono::milliseconds patience{60000};
};

struct ProgramRun {
  int exitCode = -1;   // 128 + the signal when a signal ended it; -1 when it did not start
  std::string output;  // standard output
  std::string errors;  // standard error
  bool hung = false;   // it outlasted the patience and was killed
};

// Starts `program` (a path; no shell is involved) with `arguments`, `input` as
// its standard input (a regular file), and this process's environment less
// every CHIPCARD_* and MAGCARD_* variable (the console programs' devices, so
// that no setting of the developer's reaches a test) plus `environment`
// ("NAME=VALUE" entries). Its standard output and error are pipes, which no
// file size limit reaches. Waits for it to end. Not for several threads at
// once: a file size limit is handed on through this process's own.
[[nodiscard]] ProgramRun runProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment,
                                    const std::string& input = {},
                                    const RunConditions& conditions = {});

}  // namespace test_support
