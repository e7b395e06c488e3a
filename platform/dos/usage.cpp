#include "platform/dos/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dos {

int writeUsage(const char* program, const char* usage) {
  std::fputs(usage, stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: cannot write the usage: %s\n", program, std::strerror(errno));
  return 1;
}

}  // namespace dos
