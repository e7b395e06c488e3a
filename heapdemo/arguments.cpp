#include "heapdemo/arguments.h"

#include "platform/dos/usage.h"

#include <cstring>

namespace {

constexpr const char* usage =
    "usage: heapdemo\n"
    "\n"
    "Runs twelve near-heap blocks through a heap-checking layer: every allocation,\n"
    "reallocation and release first checks the heap and keeps a balance of the\n"
    "bytes held. The program ends by asserting that the balance is zero. Block 0\n"
    "is never released, so it ends with that failed assertion and exit code 3.\n";

}  // namespace

bool asksForHelp(int argc, char* argv[])
{
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
}

int showUsage() { return dos::writeUsage("heapdemo", usage); }
