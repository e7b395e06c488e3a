/*
 * Splits one line at a time into fields with a character loop whose two flags, inside quotes and
 * quotes already closed, decide what each character means; the list splitter shares its blank
 * trimming, and the writer doubles quotes the way the loop reads them.
 */
#include "tools/formix-sweep/csv.h"

namespace {

std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool CsvReader::next(std::vector<std::string>& fields, std::string& error) {
  fields.clear();
  std::string line;
  // The end leaves `error` untouched, so a caller must pass it empty to tell the end from a bad
  // record.
  if (!std::getline(in_, line)) return false;
  ++line_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // A UTF-8 byte order mark, as spreadsheets write one, is no part of the first field.
  if (line_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  std::string field;
  bool quoted = false, wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"')
        field += c;
      else if (i + 1 < line.size() && line[i + 1] == '"')
        field += line[++i];
      else
        quoted = false;
    } else if (c == '"' && trimmed(field).empty() && !wasQuoted) {
      // Only blanks came before this quote, and they are dropped; a quote later in an unquoted
      // field is ordinary text.
      quoted = wasQuoted = true;
      field.clear();
    } else if (c == ',') {
      fields.push_back(wasQuoted ? field : trimmed(field));
      field.clear();
      wasQuoted = false;
    } else if (wasQuoted) {
      if (c == ' ' || c == '\t') continue;
      error = "text after a closing quote";
      return false;
    } else {
      field += c;
    }
  }
  if (quoted) {
    error = "a quoted field is not closed";
    return false;
  }
  // The last field has no comma after it; an empty line thus gives one empty field.
  fields.push_back(wasQuoted ? field : trimmed(field));
  return true;
}

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> items;
  if (trimmed(text).empty()) return items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Without a further comma the length is huge and substr stops at the end; "a,,b" keeps its
    // empty middle item.
    items.push_back(trimmed(text.substr(start, comma - start)));
    if (comma == std::string::npos) return items;
    start = comma + 1;
  }
}

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}
