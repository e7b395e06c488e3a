#include "text_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace dos {

std::optional<std::string> readTextFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // A directory opens like a file and then reads as nothing.
    std::error_code status;
    if (!std::filesystem::is_regular_file(path, status)) {
        error = "cannot read " + path + ": not a regular file";
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return content.str();
}

}  // namespace dos
