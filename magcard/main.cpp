// magcard: analyses magnetic stripe cards swiped through a reader on the
// parallel port, card after card.

#include <cstdio>

#include "magcard/configuration.h"
#include "magcard/dialogue.h"
#include "magcard/reader_device.h"
#include "magcard/recording.h"
#include "platform/dos/console.h"
#include "platform/dos/keyboard_gate.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("magcard") ? 0 : 1;
  magcard::configure(argc, argv);

  std::string error;
  const auto device = magcard::openReaderDevice(error);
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
  dos::usePortDevice(nullptr);
  if (!shown)
    std::fprintf(stderr, "magcard: cannot write to the standard output: %s\n", outputError.c_str());
  if (!recorded) std::fprintf(stderr, "magcard: %s\n", error.c_str());
  return shown && recorded ? 0 : 1;
}
