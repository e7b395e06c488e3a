// What the tools' end-to-end tests share: the built tools run with argument
// vectors, and the text that runs leave in files and on their streams.
#pragma once

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace tooltest {

using test_support::ProgramRun;
using test_support::RunConditions;
using Words = std::vector<std::string>;

// Runs the built tool at `path` with `arguments`, in this process's environment.
inline ProgramRun runTool(const std::string& path, const Words& arguments,
                          const RunConditions& conditions = {}) {
  return test_support::runProgram(path, arguments, {}, "", conditions);
}

// Runs the built driver, formix-run, with `arguments`.
inline ProgramRun runDriver(const Words& arguments, const RunConditions& conditions = {}) {
  return runTool(FORMIX_RUN_PATH, arguments, conditions);
}

// The parts' words, one after the other.
inline Words concat(std::initializer_list<Words> parts) {
  Words words;
  for (const Words& part : parts) words.insert(words.end(), part.begin(), part.end());
  return words;
}

// The words on one line, for messages.
inline std::string shown(const Words& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return line;
}

inline std::string fileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text's whole lines, without their ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

inline std::size_t lineCount(const std::string& text) {
  std::size_t lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

}  // namespace tooltest
