#include "testing/console_session.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/dos/console.h"

namespace test_support {

namespace {

std::FILE* temporaryFile() {
  std::FILE* file = std::tmpfile();
  // Without it no console test can go on; the reason is all there is to report.
  if (file == nullptr) {
    std::perror("cannot make a temporary file for the console");
    std::abort();
  }
  return file;
}

}  // namespace

ConsoleSession::ConsoleSession(const std::string& keys)
    : input_(temporaryFile()), output_(temporaryFile()) {
  setKeys(keys);
  dos::redirectInput(::fileno(input_));
  dos::redirectOutput(output_);
}

ConsoleSession::~ConsoleSession() {
  dos::redirectOutput(stdout);
  dos::redirectInput(STDIN_FILENO);
  std::fclose(input_);
  std::fclose(output_);
}

void ConsoleSession::setKeys(const std::string& keys) {
  // The console reads the descriptor itself, past the stream's buffer.
  const int fd = ::fileno(input_);
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, keys.data(), keys.size(), 0) != static_cast<ssize_t>(keys.size()) ||
      ::lseek(fd, 0, SEEK_SET) != 0) {
    std::perror("cannot give the console its keys");
    std::abort();
  }
}

std::string ConsoleSession::written() {
  std::fflush(output_);
  std::rewind(output_);
  std::string text;
  for (int c = std::fgetc(output_); c != EOF; c = std::fgetc(output_)) text += static_cast<char>(c);
  // What the console writes next goes after it.
  std::fseek(output_, 0, SEEK_END);
  return text;
}

}  // namespace test_support
