#include "magcard/audio_reader.h"

#include "magcard/reader_device.h"
#include "magcard/stripe_signal/swipe_reading.h"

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
  std::optional<std::vector<dos::StripeBits>> swipes;
  if (file.empty())
    error = "MAGCARD_DEVICE=audio: names no file";
  else
    swipes = magcard::stripe_signal::loadAudioSwipes(file, mostSwipes, error);
  if (!swipes) {
    error +=
        "; MAGCARD_DEVICE=audio:FILE plays the swipes of a mono recording of a read head "
        "(see samples/magcard/)";
    return nullptr;
  }
  return playingReader(std::move(*swipes));
}

}  // namespace magcard
