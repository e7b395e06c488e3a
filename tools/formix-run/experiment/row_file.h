// A text file of rows written as a run goes, which never ends in a row cut
// short and never spoils what was there before the run:
// - a new file is made under its name and the rows go straight in, so that a
//   run that is killed keeps the rows it wrote;
// - an existing regular file (or the one a symbolic link leads to) stays as
//   it was while the run goes: the rows go to a hidden file beside it, which
//   takes its name when the run ends;
// - a named pipe that a program reads, or a character device (/dev/null, a
//   terminal), is written to as it is; a named pipe that no program reads, a
//   folder or any other kind of file is refused.
// The first row that cannot be written ends the file: a new file is cut back
// to its whole rows, a hidden one is removed and the older file stays.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

class RowFile {
 public:
  explicit RowFile(std::string path) : path_(std::move(path)) {}
  ~RowFile();  // a hidden file that has not taken the name is removed
  RowFile(const RowFile&) = delete;
  RowFile& operator=(const RowFile&) = delete;

  // Opens the file as its kind asks; false with the reason.
  [[nodiscard]] bool open(std::string& error);
  // Writes `rows` (whole lines) whole or not at all; false with the system's reason.
  [[nodiscard]] bool append(std::string_view rows, std::string& error);
  // The run ended: closes the file, and a hidden one takes the name; false with the reason.
  [[nodiscard]] bool close(std::string& error);
  // The rows end here, short of the run's end: a new file keeps its whole
  // rows, a hidden one is removed and the older file stays.
  void abandon();

 private:
  enum class Kind { created, replacing, stream };

  bool openExisting(const std::string& target, std::string& error);
  bool openReplacement(const std::string& target, mode_t mode, std::string& error);

  std::string path_;
  Kind kind_ = Kind::created;
  int fd_ = -1;
  std::string target_;     // the file that the hidden one replaces
  std::string temporary_;  // the hidden file; empty when none is left
  off_t whole_ = 0;        // bytes of the rows written whole
};
