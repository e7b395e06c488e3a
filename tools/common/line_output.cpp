/*
 * Gathers lines into blocks of at least 64 KiB and sends them to the descriptor; the first failure
 * is kept and stops later writes.
 */
#include "tools/common/line_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/common/write_all.h"

namespace {

constexpr std::size_t blockSize = std::size_t{1} << 16;

}  // namespace

void LineOutput::write(std::string_view lines) {
  if (failed()) return;
  held_.append(lines);
  if (held_.size() >= blockSize) {
    writeOut(held_);
    held_.clear();
  }
}

bool LineOutput::flush(std::string& error) {
  if (!failed() && !held_.empty()) writeOut(held_);
  held_.clear();
  if (failed()) error = reason();
  return !failed();
}

std::string LineOutput::reason() const { return std::strerror(failure_); }

void LineOutput::writeOut(std::string_view text) {
  std::size_t done = 0;
  if (writeAll(fd_, text, done)) return;
  // Saved first, since the calls in cutBack can set errno anew.
  failure_ = errno;
  cutBack(text.substr(0, done));
}

// The bytes after the last line end that went out are a line cut short.
void LineOutput::cutBack(std::string_view written) const {
  const std::size_t lineEnd = written.rfind('\n');
  // Of "ab\ncd" two bytes are torn; without a line end all of it is, as the block began at a
  // line's start.
  const auto torn =
      static_cast<off_t>(written.size() - (lineEnd == std::string_view::npos ? 0 : lineEnd + 1));
  struct stat file {};
  // A pipe or terminal cannot be shortened.
  if (torn == 0 || ::fstat(fd_, &file) != 0 || !S_ISREG(file.st_mode)) return;
  const off_t end = ::lseek(fd_, 0, SEEK_CUR);
  if (end >= torn) static_cast<void>(::ftruncate(fd_, end - torn));
}
