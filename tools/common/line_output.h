// Whole lines bound for a descriptor (the standard output), written in blocks.
// The first write that fails (a full disk, a limit on file sizes, a reader
// that went away) ends the output: a regular file is cut back to the end of
// the last line written whole, so that it never ends in half a line, and
// nothing more is written; the failure is kept for the caller to report.
#pragma once

#include <string>
#include <string_view>

class LineOutput {
 public:
  explicit LineOutput(int fd) : fd_(fd) {}
  LineOutput(const LineOutput&) = delete;
  LineOutput& operator=(const LineOutput&) = delete;

  // Appends `lines`, each with its line end.
  void write(std::string_view lines);
  // Writes out what is held; false, with the system's reason, once a write failed.
  [[nodiscard]] bool flush(std::string& error);
  [[nodiscard]] bool failed() const { return failure_ != 0; }
  // The system's reason of the failure.
  [[nodiscard]] std::string reason() const;

 private:
  void writeOut(std::string_view text);
  void cutBack(std::string_view written) const;

  int fd_;
  std::string held_;
  int failure_ = 0;  // errno of the write that failed
};
