#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dos {

// A file that a program appends lines to, such as a recording of swipes.
// Opening never waits: a named pipe is taken only while a program reads from
// it. Each append reaches the file whole or not at all, and a pipe whose
// reader has gone fails the append rather than ending the program.
class AppendFile {
 public:
  // Opens `path` for appending, creating it if need be; nothing, with the
  // reason in `error`, when it cannot be opened.
  [[nodiscard]] static std::optional<AppendFile> open(const std::string& path, std::string& error);
  AppendFile(AppendFile&& other) noexcept;
  AppendFile& operator=(AppendFile&& other) noexcept;
  ~AppendFile();

  // Appends `text` at once; false, with the system's reason in `error`, when
  // it did not go out whole. Whatever part of it reached a file is taken back.
  [[nodiscard]] bool append(std::string_view text, std::string& error);

  // False, with the reason in `error`, when the system reports a failure on
  // closing. The file is closed either way.
  [[nodiscard]] bool close(std::string& error);

 private:
  explicit AppendFile(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace dos
