// magcard: analyses magnetic stripe cards swiped through a reader on the
// parallel port, card after card.

#include <cstdio>
#include <string_view>
#include <vector>

#include "magcard/configuration.h"
#include "magcard/dialogue.h"
#include "magcard/reader_device.h"
#include "magcard/recording.h"
#include "platform/dos/console.h"
#include "platform/dos/ignored_options.h"
#include "platform/dos/keyboard_gate.h"
#include "platform/dos/resource_limits.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

// Runs one session from the command line to the exit code. A version request is answered before
// anything is configured; otherwise the device is opened, the recording started and the dialogue
// run. Output and recording are then finished in turn, and the session returns 0 only when both
// succeeded.
int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("magcard");
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("magcard") ? 0 : 1;
  magcard::configure(argc, argv);
  dos::noteIgnoredOptions("magcard", std::vector<std::string_view>(argv + 1, argv + argc), false);

  std::string error;
  const auto device = magcard::openReaderDevice(error);
  // The recording is started only once the device is open; either failure leaves its reason in
  // `error`.
  if (!device || !magcard::startRecording(error)) {
    std::fprintf(stderr, "magcard: %s\n", error.c_str());
    return 1;
  }
  dos::usePortDevice(device.get());

  magcard::runDialogue();
  std::string outputError;
  const bool shown = dos::flushOutput(outputError);

  const bool recorded = magcard::stopRecording(error);
  dos::setKeyboardGate(nullptr);
  // The port code was given a bare pointer, so it is taken back before `device` is destroyed on
  // return.
  dos::usePortDevice(nullptr);
  // One line, also when both failed: the recording's failure ended the session.
  if (!recorded)
    std::fprintf(stderr, "magcard: %s\n", error.c_str());
  else if (!shown)
    std::fprintf(stderr, "magcard: cannot write to the standard output: %s\n", outputError.c_str());
  return shown && recorded ? 0 : 1;
}
