#include "magcard/decode/swipe_inputs.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "platform/dos/sim/audio/input_file.h"
#include "platform/dos/sim/audio/pcm_stream.h"
#include "platform/dos/sim/audio/sound_file.h"
#include "platform/dos/sim/audio/swipe_reading.h"
#include "platform/dos/sim/swipe_file.h"
#include "platform/dos/text_file.h"

namespace magcard::decode {

namespace {

// Far more than any swipe file of cards; a larger file is read as no swipe file.
constexpr std::uintmax_t largestSwipeFile = 16u << 20;

std::optional<int> readAudio(dos::audio::SampleSource& source, const std::string& name,
                             const SwipeSink& sink, std::string& error) {
  int count = 0;
  const bool read = dos::audio::decodeSwipes(
      source,
      [&](dos::audio::DecodedSwipe&& swipe) {
        sink(Swipe{name, ++count, swipe.startSeconds, std::move(swipe.bits)});
        return true;
      },
      error);
  if (!read) return std::nullopt;
  return count;
}

// Every line is parsed before the first swipe is reported, so that a bad file
// gives its error alone.
std::optional<int> readSwipeFile(const std::string& path, const SwipeSink& sink,
                                 std::string& error) {
  const auto text = dos::readTextFile(path, error);
  if (!text) return std::nullopt;
  auto swipes = dos::parseSwipes(*text, characterSetFor, error);
  if (!swipes) return std::nullopt;
  int number = 0;
  for (dos::StripeBits& bits : *swipes) sink(Swipe{path, ++number, std::nullopt, std::move(bits)});
  return number;
}

std::optional<int> readFile(const std::string& path, const SwipeSink& sink, std::string& error) {
  bool unknownFormat = false;
  if (const auto sound = dos::audio::SoundFile::open(path, error, unknownFormat))
    return readAudio(*sound, path, sink, error);
  if (!unknownFormat) return std::nullopt;

  const std::string notSound = path + " is neither a sound file (format not recognised) nor ";
  std::error_code status;
  if (std::filesystem::file_size(path, status) > largestSwipeFile || status) {
    error = notSound + "a swipe file";
    return std::nullopt;
  }
  const auto swipes = readSwipeFile(path, sink, error);
  if (!swipes) error = notSound + "a swipe file (" + error + ")";
  return swipes;
}

std::optional<int> readPcm(const Input& input, const SwipeSink& sink, std::string& error) {
  if (input.path == "-") {
    dos::audio::PcmStream stream(STDIN_FILENO, input.sampleRate, "the standard input");
    return readAudio(stream, "standard input", sink, error);
  }
  const auto fd = dos::audio::openInputFile(input.path, error);
  if (!fd) return std::nullopt;
  dos::audio::PcmStream stream(*fd, input.sampleRate, input.path);
  auto swipes = readAudio(stream, input.path, sink, error);
  ::close(*fd);
  return swipes;
}

}  // namespace

const dos::StripeCharacterSet& characterSetFor(std::string_view trackText) {
  for (const char c : trackText)
    if (c < '0' || c > '?') return dos::sevenBitSet;
  return dos::fiveBitSet;
}

std::optional<int> readInput(const Input& input, const SwipeSink& sink, std::string& error) {
  return input.kind == Input::Kind::pcm ? readPcm(input, sink, error)
                                        : readFile(input.path, sink, error);
}

}  // namespace magcard::decode
