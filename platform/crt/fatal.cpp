#include "platform/crt/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace crt {
namespace {

FatalPresenter thePresenter = nullptr;

// "<what>: <condition>, file <module>, line <line><end>"
std::string format(const char* what, const char* condition, const char* module, int line,
                   const char* end) {
  const int length =
      std::snprintf(nullptr, 0, "%s: %s, file %s, line %d%s", what, condition, module, line, end);
  std::string text(static_cast<std::size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%s: %s, file %s, line %d%s", what, condition, module,
                line, end);
  return text;
}

}  // namespace

FatalPresenter setFatalPresenter(FatalPresenter presenter) {
  FatalPresenter previous = thePresenter;
  thePresenter = presenter;
  return previous;
}

void fatalExit(const char* message, int exitCode) {
  std::fputs(message, stderr);
  const std::size_t length = std::strlen(message);
  if (length == 0 || message[length - 1] != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
  if (FatalPresenter presenter = thePresenter) {
    thePresenter = nullptr;  // a failure inside the presenter must not recurse
    presenter(message);
  }
  std::exit(exitCode);
}

void failPrecondition(const char* condition, const char* module, int line) {
  fatalExit(format("Precondition violated", condition, module, line, "\n").c_str(),
            failureExitCode);
}

void failAssertion(const char* condition, const char* module, int line) {
  fatalExit(format("Assertion failed", condition, module, line, "").c_str(), failureExitCode);
}

}  // namespace crt
