#include "magcard/audio_reader.h"

#include "magcard/configuration.h"
#include "platform/dos/audio/swipe_reading.h"
#include "platform/dos/sim_stripe_reader.h"

namespace magcard {

namespace {
// A session plays one swipe per card; more than this is no recording of cards.
constexpr std::size_t mostSwipes = 1000;
constexpr std::string_view prefix = "audio:";
}  // namespace

std::optional<std::string> audioFileOf(std::string_view deviceValue) {
  if (!deviceValue.starts_with(prefix)) return std::nullopt;
  return std::string(deviceValue.substr(prefix.size()));
}

std::unique_ptr<dos::PortDevice> openAudioReader(const std::string& file, std::string& error) {
  auto swipes = file.empty() ? std::nullopt : dos::audio::loadAudioSwipes(file, mostSwipes, error);
  if (file.empty()) error = "MAGCARD_DEVICE=audio: names no file";
  if (!swipes) {
    error +=
        "; MAGCARD_DEVICE=audio:FILE plays the swipes of a mono recording of a read head "
        "(see samples/magcard/)";
    return nullptr;
  }
  auto reader = std::make_unique<dos::SimStripeReader>(std::move(*swipes), dataPort);
  dos::setKeyboardGate(reader.get());
  return reader;
}

}  // namespace magcard
