#pragma once

#include <optional>
#include <string>

namespace dos {

// A file that is written whole under its name or not at all: it is written
// under a hidden temporary name in the same folder (".NAME.XXXXXX", the name
// shortened if need be) and renamed onto its name when complete, so that an
// older file of that name stays as it was when the writing fails (a full
// disk, a limit on file sizes), and no temporary is left behind.
class WholeFile {
 public:
  // Starts the file; nothing, with the reason in `error`, when the name is
  // taken by something other than a regular file (a folder, a device, a
  // named pipe) or no temporary can be made beside it. A symbolic link is
  // followed: the file it names is replaced.
  [[nodiscard]] static std::optional<WholeFile> begin(const std::string& path, std::string& error);
  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&&) = delete;
  ~WholeFile();  // removes the temporary unless committed

  // Where to write, open for writing; the caller closes it before commit.
  [[nodiscard]] int fd() const { return fd_; }
  // Closes the descriptor if still open and renames the temporary onto the
  // name; false, with the reason in `error`, when that fails.
  [[nodiscard]] bool commit(std::string& error);

 private:
  WholeFile(std::string target, std::string temporary, int fd)
      : target_(std::move(target)), temporary_(std::move(temporary)), fd_(fd) {}
  std::string target_;
  std::string temporary_;  // empty once renamed or handed on
  int fd_;
};

}  // namespace dos
