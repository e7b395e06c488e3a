#include "platform/dos/usage.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace dos {

bool asksForHelp(int argc, const char* const* argv) {
  if (argc != 2) return false;
  const std::string_view word = argv[1];
  return word == "--help" || word == "-h";
}

int writeUsage(const char* program, const char* usage) {
  std::fputs(usage, stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: cannot write the usage: %s\n", program, std::strerror(errno));
  return 1;
}

}  // namespace dos
