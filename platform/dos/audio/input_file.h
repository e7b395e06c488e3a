#pragma once

#include <optional>
#include <string>

namespace dos::audio {

// Opens `path` for reading without waiting for a writer (a named pipe without
// one reads as empty), refusing directories. Returns the descriptor, or
// nothing with `error` naming the file and the reason.
[[nodiscard]] std::optional<int> openInputFile(const std::string& path, std::string& error);

}  // namespace dos::audio
