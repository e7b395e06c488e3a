#pragma once

#include <optional>
#include <string>

namespace magcard::stripe_signal {

// Opens `path` for reading without waiting for a writer (a named pipe without
// one reads as empty), refusing directories. Returns the descriptor, or
// nothing with `error` naming the file and the reason. With `firstBytes`, a
// named pipe that no program writes to is refused too; what a pipe with a
// writer had already written goes to `firstBytes`, to be read before the rest.
[[nodiscard]] std::optional<int> openInputFile(const std::string& path, std::string& error,
                                               std::string* firstBytes = nullptr);

}  // namespace magcard::stripe_signal
