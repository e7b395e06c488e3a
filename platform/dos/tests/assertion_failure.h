#pragma once

#include <gmock/gmock.h>

#include <string>

namespace dos::tests {

// What the assertion routine writes when `condition`, written in `file`,
// fails, at whatever line of the file it stands.
inline auto assertionFailure(const std::string& condition, const std::string& file) {
  return testing::AllOf(
      testing::StartsWith("Assertion failed: " + condition + ", file " + file + ", line "),
      testing::EndsWith("\n\r\nabnormal program termination\r\n"));
}

}  // namespace dos::tests
