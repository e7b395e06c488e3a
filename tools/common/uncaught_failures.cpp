#include "tools/common/uncaught_failures.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <new>
#include <system_error>

namespace {

const char* programName = "";
std::atomic_flag ending = ATOMIC_FLAG_INIT;

// Allocates nothing: memory may be what ran out.
[[noreturn]] void endInOneLine() {
  // Threads that fail at once: the first one speaks, the others wait for it to end the program.
  if (ending.test_and_set())
    for (;;) ::pause();
  const char* prefix = "";
  const char* text = "stopped by a failure it could not report";
  const std::exception_ptr failure = std::current_exception();  // keeps what() alive
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::bad_alloc&) {
    text = "out of memory";
  } catch (const std::system_error& error) {
    prefix = "out of resources: ";
    text = error.what();
  } catch (const std::exception& error) {
    text = error.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s: %s%s\n", programName, prefix, text);
  ::_exit(2);
}

}  // namespace

void endUncaughtFailuresInOneLine(const char* program) {
  programName = program;
  std::set_terminate(endInOneLine);
}

std::string failureText(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure)) return "out of memory";
  if (dynamic_cast<const std::system_error*>(&failure))
    return std::string("out of resources: ") + failure.what();
  return failure.what();
}
