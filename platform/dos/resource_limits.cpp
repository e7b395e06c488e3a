#include "platform/dos/resource_limits.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace dos {

namespace {

const char* programName = "";

// Allocates nothing: there is no memory left to allocate.
void outOfMemory() {
  std::fflush(stdout);  // what was written whole still goes out
  const char* const parts[] = {programName, ": out of memory\n"};
  for (const char* part : parts) {
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, part, std::strlen(part));
  }
  std::_Exit(2);
}

}  // namespace

void reportResourceLimits(const char* program) {
  programName = program;
  std::signal(SIGXFSZ, SIG_IGN);
  std::set_new_handler(outOfMemory);
}

}  // namespace dos
