#include "heapdemo/usage.h"

#include "platform/dos/usage.h"
#include "platform/startup/version.h"

namespace {

constexpr const char* usage =
    "usage: heapdemo\n"
    "\n"
    "Runs twelve near-heap blocks through a heap-checking layer: every allocation,\n"
    "reallocation and release first checks the heap and keeps a balance of the\n"
    "bytes held. The program ends by asserting that the balance is zero. Block 0\n"
    "is never released, so it ends with that failed assertion and exit code 3.\n";

}  // namespace

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv) {
  if (dos::asksForHelp(argc, argv)) return dos::writeUsage("heapdemo", usage);
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("heapdemo") ? 0 : 1;
  return std::nullopt;
}
