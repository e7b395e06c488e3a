#include "platform/dos/dosassert.h"

#include <cstdio>
#include <cstdlib>

namespace {
bool assertionsAbort = false;
}

void dosAssertionsAbort() { assertionsAbort = true; }

void dosAssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
  // The DOS run time writes its own line ends here, so the bytes are CR LF on
  // every platform.
  std::fputs("\r\nabnormal program termination\r\n", stderr);
  // Like abort, end at once: the program's state is no longer trusted, so no
  // exit handlers and no destructors run. What the program has already
  // written is still delivered.
  std::fflush(nullptr);
  if (assertionsAbort) std::abort();
  std::_Exit(3);
}
