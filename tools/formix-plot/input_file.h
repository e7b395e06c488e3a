// The files formix-plot reads: regular files only, as the other tools read
// (regular_file.h). A folder, a device or a named pipe (which would wait for a
// writer, and could not be read twice) is refused in one line, before it is read.
#pragma once

#include <string>

// Whether `path` names a regular file that can be opened for reading; false
// with the reason, naming the file.
[[nodiscard]] bool isReadableFile(const std::string& path, std::string& error);
