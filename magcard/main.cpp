// magcard: analyses magnetic stripe cards swiped through a reader on the
// parallel port, card after card.

#include "configuration.h"
#include "dialogue.h"
#include "keyboard_gate.h"
#include "reader_device.h"
#include "recording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    magcard::configure(argc, argv);

    std::string error;
    const auto device = magcard::openReaderDevice(error);
    if (!device || !magcard::startRecording(error)) {
        std::fprintf(stderr, "magcard: %s\n", error.c_str());
        return 1;
    }
    dos::usePortDevice(device.get());

    magcard::runDialogue();
    const bool shown = std::fflush(stdout) == 0 && !std::ferror(stdout);
    const int writeFailure = errno;

    const bool recorded = magcard::stopRecording(error);
    dos::setKeyboardGate(nullptr);
    dos::usePortDevice(nullptr);
    if (!shown) std::fprintf(stderr, "magcard: cannot write to the standard output: %s\n", std::strerror(writeFailure));
    if (!recorded) std::fprintf(stderr, "magcard: %s\n", error.c_str());
    return shown && recorded ? 0 : 1;
}
