#include "platform/startup/version.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/startup/build_version.h"

namespace startup {

const char* releaseVersion() { return formixRelease; }
const char* sourcesRevision() { return formixRevision; }

bool asksForVersion(int argc, const char* const* argv) {
  return argc == 2 && std::string_view(argv[1]) == "--version";
}

std::string versionText(const char* program) {
  std::string text = std::string(program) + " (formix) " + formixRelease + "\n";
  if (std::string_view(formixRevision) != "unknown")
    text += std::string("built from revision ") + formixRevision + "\n";
  return text;
}

bool writeVersion(const char* program) {
  std::fputs(versionText(program).c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  std::fprintf(stderr, "%s: cannot write the version: %s\n", program, std::strerror(errno));
  return false;
}

}  // namespace startup
