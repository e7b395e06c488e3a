#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace dos::testing {

// The conditions a program is started in, to bring about faults on purpose.
struct RunConditions {
  // Every file the program writes stays below this many bytes, and SIGXFSZ is
  // ignored, so that a write past it fails (EFBIG) as on a full disk.
  std::optional<std::size_t> fileSizeLimit;
  // Standard descriptors (0 to 2) that are closed when the program starts.
  std::vector<int> closedDescriptors;
  // How long the program may run before it counts as hung and is killed.
  std::chrono::milliseconds patience{20000};
};

struct GuardedRun {
  int exitCode = -1;   // 128 + the signal when a signal ended it
  std::string output;  // standard output
  std::string errors;  // standard error
  bool hung = false;   // it outlasted the patience and was killed
};

// Runs `program` as runProgram does (the given input, this environment less the
// device variables plus `environment`), under `conditions`. Its standard output
// and error are pipes, which no file size limit reaches.
[[nodiscard]] GuardedRun runGuarded(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment,
                                    const std::string& input, const RunConditions& conditions);

}  // namespace dos::testing
