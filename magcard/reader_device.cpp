#include "reader_device.h"

#include "audio_reader.h"
#include "configuration.h"
#include "device_selection.h"
#include "sim_stripe_reader.h"
#include "swipe_file.h"

#include <cstdlib>

namespace magcard {

std::unique_ptr<dos::PortDevice> openReaderDevice(std::string& error)
{
    const char* value = std::getenv("MAGCARD_DEVICE");
    if (const auto audio = audioFileOf(value == nullptr ? "" : value)) return openAudioReader(*audio, error);

    const auto simulatedReader = [](const std::string& file,
                                    std::string& why) -> std::unique_ptr<dos::PortDevice> {
        const dos::StripeCharacterSet set{bitsPerChar, asciiBase, bitsPerChar == 7 ? '%' : ';', '?'};
        auto swipes = dos::loadSwipes(file, set, why);
        if (!swipes) return nullptr;
        auto reader = std::make_unique<dos::SimStripeReader>(std::move(*swipes), dataPort);
        dos::setKeyboardGate(reader.get());
        return reader;
    };
    auto device = dos::openSelectedDevice("MAGCARD_DEVICE", simulatedReader, error);
    if (!device)
        error += "; to play swipes from a file, set MAGCARD_DEVICE=sim:FILE with one swipe a line "
                 "(see samples/magcard/)";
    return device;
}

}  // namespace magcard
