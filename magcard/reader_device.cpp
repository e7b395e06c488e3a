#include "magcard/reader_device.h"

#include <cstdlib>

#include "magcard/audio_reader.h"
#include "magcard/configuration.h"
#include "platform/dos/device_selection.h"
#include "platform/dos/sim/sim_stripe_reader.h"
#include "platform/dos/sim/swipe_file.h"

namespace magcard {

std::unique_ptr<dos::PortDevice> playingReader(std::vector<dos::StripeBits> swipes) {
  auto reader = std::make_unique<dos::SimStripeReader>(std::move(swipes), dataPort);
  dos::setKeyboardGate(reader.get());
  return reader;
}

std::unique_ptr<dos::PortDevice> openReaderDevice(std::string& error) {
  const char* value = std::getenv("MAGCARD_DEVICE");
  if (const auto audio = audioFileOf(value == nullptr ? "" : value))
    return openAudioReader(*audio, error);

  const auto simulatedReader = [](const std::string& file,
                                  std::string& why) -> std::unique_ptr<dos::PortDevice> {
    auto swipes = dos::loadSwipes(file, configuredCharacterSet(), why);
    return swipes ? playingReader(std::move(*swipes)) : nullptr;
  };
  auto device = dos::openSelectedDevice("MAGCARD_DEVICE", simulatedReader, error);
  if (!device)
    error +=
        "; to play swipes from a file, set MAGCARD_DEVICE=sim:FILE with one swipe a line "
        "(see samples/magcard/)";
  return device;
}

const dos::StripeCharacterSet& configuredCharacterSet() {
  return bitsPerChar == 7 ? dos::sevenBitSet : dos::fiveBitSet;
}

}  // namespace magcard
