#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// The DOS console on files for the scope of a session: it reads the keys
// given, and what it writes can be read back. At the end of the scope the
// console has the standard input and output again; sessions do not nest.
class ConsoleSession {
 public:
  explicit ConsoleSession(const std::string& keys = {});
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // Replaces what is left of the input with `keys`.
  void setKeys(const std::string& keys);
  // Everything the console has written in the session.
  [[nodiscard]] std::string written();

 private:
  std::FILE* input_;
  std::FILE* output_;
};

}  // namespace test_support
