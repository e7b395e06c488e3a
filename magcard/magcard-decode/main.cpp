// magcard-decode: decodes recorded magnetic stripe swipes, for scripts and for
// people who study cards.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "magcard/magcard-decode/decode_options.h"
#include "magcard/offline_decoding/swipe_inputs.h"
#include "magcard/offline_decoding/swipe_report.h"
#include "platform/command_line/message_text.h"
#include "platform/dos/character_text.h"
#include "platform/dos/resource_limits.h"
#include "platform/dos/stop_signals.h"
#include "platform/dos/usage.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

namespace {

using namespace magcard::decode;

struct Outcome {
  bool everyInputGaveSwipes = true;
  bool everySwipeDecoded = true;
  std::string outputError;  // why the standard output failed; empty while it takes everything
};

// Writes out one swipe's report at once, so that a live capture keeps every
// swipe however it ends; false when the output did not take it.
bool writeReport(const SwipeReport& report, Outcome& outcome) {
  std::fputs(report.text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
  outcome.outputError = std::strerror(errno);
  return false;
}

void complain(const std::string& message) {
  std::fprintf(stderr, "magcard-decode: %s\n", dos::escaped(message).c_str());
}

// Reports every swipe of every input, until the output fails or a signal
// asks the program to stop; an input that cannot be read or holds no swipe is
// said in one line, and the next input is read.
Outcome decodeInputs(const DecodeOptions& options) {
  Outcome outcome;
  for (const Input& input : options.inputs) {
    if (dos::stopRequested() || !outcome.outputError.empty()) break;
    std::string error;
    const auto swipes = readInput(
        input,
        [&](Swipe&& swipe) {
          const SwipeReport report = reportSwipe(swipe, options.style);
          if (!report.decoded) outcome.everySwipeDecoded = false;
          return writeReport(report, outcome);
        },
        error, dos::stopRequested);
    if (!outcome.outputError.empty()) break;
    if (swipes && (*swipes > 0 || dos::stopRequested())) continue;
    if (swipes)
      error = (input.path == "-" ? std::string("standard input") : input.path) + ": no swipe found";
    complain(error);
    outcome.everyInputGaveSwipes = false;
  }
  return outcome;
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("magcard-decode");
  // A reader that has gone is a failed write, said in one line, not a silent end.
  std::signal(SIGPIPE, SIG_IGN);
  DecodeOptions options;
  if (std::string error; !parseDecodeOptions(argc, argv, options, error)) {
    command_line::reportUsageError("magcard-decode", error);
    return 2;
  }
  if (options.help) return dos::writeUsage("magcard-decode", decodeUsage().c_str());
  if (options.version) return startup::writeVersion("magcard-decode") ? 0 : 1;

  dos::catchStopSignals();
  Outcome outcome = decodeInputs(options);
  if (outcome.outputError.empty() && (std::fflush(stdout) != 0 || std::ferror(stdout)))
    outcome.outputError = std::strerror(errno);
  if (!outcome.outputError.empty())
    complain("cannot write to the standard output: " + outcome.outputError);
  if (dos::stopRequested()) dos::endByStopSignal();
  if (!outcome.outputError.empty()) return 2;
  if (!outcome.everyInputGaveSwipes) return 1;
  return outcome.everySwipeDecoded ? 0 : 3;
}
