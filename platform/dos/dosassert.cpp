#include "platform/dos/dosassert.h"

#include <cstdio>
#include <cstdlib>

void dosAssertionFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", condition, file, line);
  // The DOS run time writes its own line ends here, so the bytes are CR LF on
  // every platform.
  std::fputs("\r\nabnormal program termination\r\n", stderr);
  // Like abort, end at once: the program's state is no longer trusted, so no
  // exit handlers and no destructors run. What the program has already
  // written is still delivered.
  std::fflush(nullptr);
#ifdef DOS_ASSERT_ABORTS
  // The fuzzing build: libFuzzer keeps the input of a run that aborts, not
  // of one that exits.
  std::abort();
#else
  std::_Exit(3);
#endif
}
