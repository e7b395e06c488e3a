// magcard-decode: decodes recorded magnetic stripe swipes, for scripts and for
// people who study cards.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "magcard/decode/decode_options.h"
#include "magcard/decode/swipe_inputs.h"
#include "magcard/decode/swipe_report.h"
#include "platform/dos/usage.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

namespace {

using namespace magcard::decode;

// Reports every swipe of every input; false when an input could not be read
// or held no swipe (each said in one line).
bool decodeInputs(const DecodeOptions& options) {
  bool allGaveSwipes = true;
  for (const Input& input : options.inputs) {
    std::string error;
    const auto swipes = readInput(
        input,
        [&](Swipe&& swipe) { std::fputs(reportSwipe(swipe, options.style).c_str(), stdout); },
        error);
    if (swipes && *swipes > 0) continue;
    if (swipes) error = (input.path == "-" ? "standard input" : input.path) + ": no swipe found";
    std::fflush(stdout);  // the line follows what was reported before it
    std::fprintf(stderr, "magcard-decode: %s\n", error.c_str());
    allGaveSwipes = false;
  }
  return allGaveSwipes;
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  const DecodeOptions options = parseDecodeOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "magcard-decode: %s (see magcard-decode --help)\n", options.error.c_str());
    return 2;
  }
  if (options.help) return dos::writeUsage("magcard-decode", decodeUsage);
  if (options.version) return startup::writeVersion("magcard-decode") ? 0 : 1;
  const bool allGaveSwipes = decodeInputs(options);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "magcard-decode: cannot write to the standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return allGaveSwipes ? 0 : 1;
}
