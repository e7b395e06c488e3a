// The files a tool reads whole (a design, a sweep's results, a task's row)
// are read only when they are regular files, and no further than they reach
// when opened: a named pipe that no program writes to would hold the tool for
// good, a device such as /dev/zero never ends, and a folder holds no text.
#pragma once

#include <sys/types.h>

#include <string>

enum class FileRead { read, missing, refused };

// Reads the whole of `path` into `text`; `missing` when there is no such
// file, `refused` with a message that names it otherwise ("PATH is a named
// pipe, not a regular file", "PATH: cannot read it: Permission denied").
[[nodiscard]] FileRead readRegularFile(const std::string& path, std::string& text,
                                       std::string& error);

// "PATH is a directory, not a regular file" for a file of `mode` that is no
// regular file ("a named pipe", "a device", ...); empty for a regular file.
[[nodiscard]] std::string notRegularFile(const std::string& path, mode_t mode);
