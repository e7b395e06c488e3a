#pragma once

#include <optional>
#include <string>

namespace dos {

// The whole content of a file; nothing, with `error` naming the file and the
// reason, when it cannot be read.
[[nodiscard]] std::optional<std::string> readTextFile(const std::string& path, std::string& error);

}  // namespace dos
