#pragma once

#include <optional>
#include <string>

namespace dos {

// The whole content of a file; nothing, with `error` naming the file and the
// reason, when it cannot be read. A pipe counts as a file when a program
// writes to it (up to 64 MiB); opening one never waits for a writer.
[[nodiscard]] std::optional<std::string> readTextFile(const std::string& path, std::string& error);

}  // namespace dos
