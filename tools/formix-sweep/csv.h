// Reading the few CSV files a sweep is given: fields separated by commas,
// optionally in double quotes (a doubled quote inside stands for one), spaces
// around a field ignored, lines ended by LF or CR LF, a UTF-8 byte order mark
// at the start skipped.
#pragma once

#include <istream>
#include <string>
#include <vector>

class CsvReader {
 public:
  explicit CsvReader(std::istream& in) : in_(in) {}

  // The next record's fields; false at the end, or with `error` set.
  bool next(std::vector<std::string>& fields, std::string& error);
  // The line of the record read last, from 1.
  [[nodiscard]] std::size_t lineNumber() const { return line_; }

 private:
  std::istream& in_;
  std::size_t line_ = 0;
};

// "2,10, 100" as {"2", "10", "100"}; an empty text gives no item.
[[nodiscard]] std::vector<std::string> splitList(const std::string& text);

// A field as CSV writes it: quoted when it holds a comma, a quote or a line end.
[[nodiscard]] std::string csvField(const std::string& text);
