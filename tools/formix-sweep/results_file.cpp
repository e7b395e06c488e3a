#include "tools/formix-sweep/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "tools/common/regular_file.h"
#include "tools/common/whole_file.h"
#include "tools/common/write_all.h"

namespace {

std::string reason(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

}  // namespace

bool readRows(const std::string& path, bool repair, std::vector<Row>& rows, std::string& error) {
  std::string text;
  const FileRead read = readRegularFile(path, text, error);
  if (read != FileRead::read) return read == FileRead::missing;
  const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  std::size_t line = 1;
  for (std::size_t at = 0; at < whole; ++line) {
    const std::size_t end = text.find('\n', at);
    Row row = Row::parse(text.substr(at, end - at), nullptr, false);
    if (row.is_discarded() || !row.is_object() || !row.contains("index") ||
        !row["index"].is_number_unsigned() || !row.contains("id")) {
      error = path + ":" + std::to_string(line) + ": not a result row";
      return false;
    }
    rows.push_back(std::move(row));
    at = end + 1;
  }
  if (repair && whole < text.size() && ::truncate(path.c_str(), static_cast<off_t>(whole)) != 0) {
    error = reason(path, "cannot cut off its last, unfinished line");
    return false;
  }
  return true;
}

RowAppender::~RowAppender() {
  if (fd_ >= 0) ::close(fd_);
}

bool RowAppender::open(const std::string& path, std::string& error) {
  path_ = path;
  // A named pipe would wait for a reader: it is refused instead, as is every other kind of file.
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    error = errno == ENXIO ? path + " is a named pipe, not a regular file"
                           : reason(path, "cannot open");
    return false;
  }
  struct stat file {};
  error =
      ::fstat(fd_, &file) != 0 ? reason(path, "cannot open") : notRegularFile(path, file.st_mode);
  if (!error.empty()) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  ::fcntl(fd_, F_SETFL, O_APPEND);
  return true;
}

bool RowAppender::append(const Row& row, std::string& error) {
  std::size_t done = 0;
  if (!writeAll(fd_, row.dump() + "\n", done)) {
    const int failure = errno;
    // The part of the row that went out (a full disk, a limit on file sizes) is cut off again.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    if (done > 0 && end >= static_cast<off_t>(done))
      static_cast<void>(::ftruncate(fd_, end - static_cast<off_t>(done)));
    errno = failure;
    error = reason(path_, "cannot append a row");
    return false;
  }
  return true;
}

bool writeRowFile(const std::string& path, const Row& row, std::string& error) {
  // A new file of its own beside the file: tasks that write the same row at
  // once (the same run started twice) each write a whole file, and the last one stays.
  WholeFile file(path);
  std::string why;
  if (file.write(row.dump() + "\n", why) && file.commit(why)) return true;
  error = path + ": cannot write the row: " + why;
  return false;
}

bool succeeded(const Row& row) {
  return row.contains("error") && row["error"].is_null() && row.contains("summary") &&
         row["summary"].is_object();
}

bool uniqueRows(std::vector<Row>& rows, std::uint64_t& doubled, const std::string& path,
                std::string& error) {
  const auto indexOf = [](const Row& row) { return row["index"].get<std::uint64_t>(); };
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
    return indexOf(a) < indexOf(b) || (indexOf(a) == indexOf(b) && succeeded(a) && !succeeded(b));
  });
  std::vector<Row> kept;
  doubled = 0;
  for (Row& row : rows) {
    if (!kept.empty() && indexOf(kept.back()) == indexOf(row)) {
      if (kept.back()["id"] != row["id"]) {
        error = path + ": two rows of run " + std::to_string(indexOf(row)) +
                " are different runs (rows of two designs?)";
        return false;
      }
      ++doubled;
      continue;
    }
    kept.push_back(std::move(row));
  }
  rows = std::move(kept);
  return true;
}

bool rewriteRows(const std::string& path, const std::vector<Row>& rows, std::string& error) {
  std::string text;
  for (const Row& row : rows) text += row.dump() + "\n";
  WholeFile file(path);
  if (file.write(text, error) && file.commit(error)) return true;
  error = path + ": cannot write the rows anew: " + error;
  return false;
}
