#include "tools/formix-sweep/results_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tools/formix-run/whole_file.h"

namespace {

std::string reason(const std::string& path, const char* what) {
  return path + ": " + what + ": " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool readRows(const std::string& path, bool repair, std::vector<Row>& rows, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  std::string text;
  for (char chunk[1 << 16]; in.read(chunk, sizeof chunk) || in.gcount() > 0;)
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
  const std::size_t whole = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
  std::size_t line = 1;
  for (std::size_t at = 0; at < whole; ++line) {
    const std::size_t end = text.find('\n', at);
    Row row = Row::parse(text.substr(at, end - at), nullptr, false);
    if (row.is_discarded() || !row.is_object() || !row.contains("index") ||
        !row["index"].is_number_unsigned() || !row.contains("id")) {
      error = path + " line " + std::to_string(line) + ": not a result row";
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
  fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) error = reason(path, "cannot open");
  return fd_ >= 0;
}

bool RowAppender::append(const Row& row, std::string& error) {
  if (!writeAll(fd_, row.dump() + "\n")) {
    error = reason(path_, "cannot append a row");
    return false;
  }
  return true;
}

bool writeRowFile(const std::string& path, const Row& row, std::string& error) {
  const std::string temporary = path + ".part";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = reason(temporary, "cannot create");
    return false;
  }
  const bool written = writeAll(fd, row.dump() + "\n") && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    error = reason(path, "cannot write the row");
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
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
