// DIR/results.jsonl: one JSON object per line, one line per run, appended in
// one write each so that a killed sweep leaves whole lines, and a row that
// does not fit (a full disk) cut off again. A last line without its line end
// is a write cut short: it is not a row. Only regular files are read and
// appended to (see regular_file.h).
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

using Row = nlohmann::ordered_json;

// The rows of `path` (none when it does not exist). With `repair` a cut-short
// last line is removed from the file. False with the reason when a line is no row.
bool readRows(const std::string& path, bool repair, std::vector<Row>& rows, std::string& error);

// Whether a row tells of a run that succeeded.
[[nodiscard]] bool succeeded(const Row& row);

// The rows with one per run, by index: a run there twice (two sweeps at once
// in an older version left such rows) is kept once, a row of success before
// one of failure; `doubled` counts the rows left out. False with the reason
// when two rows of one index are different runs.
bool uniqueRows(std::vector<Row>& rows, std::uint64_t& doubled, const std::string& path,
                std::string& error);

// Replaces the rows of `path` with `rows`, the file whole or not at all.
bool rewriteRows(const std::string& path, const std::vector<Row>& rows, std::string& error);

class RowAppender {
 public:
  RowAppender() = default;
  ~RowAppender();
  RowAppender(const RowAppender&) = delete;
  RowAppender& operator=(const RowAppender&) = delete;

  bool open(const std::string& path, std::string& error);
  bool append(const Row& row, std::string& error);

 private:
  std::string path_;
  int fd_ = -1;
};

// Writes `row` to `path` whole or not at all (a new file of its own renamed
// into place, so that writers of the same row at once all succeed).
bool writeRowFile(const std::string& path, const Row& row, std::string& error);
