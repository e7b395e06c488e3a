#include "magcard/decode/swipe_inputs.h"

#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "platform/dos/audio/input_file.h"
#include "platform/dos/audio/pcm_stream.h"
#include "platform/dos/audio/sound_file.h"
#include "platform/dos/audio/swipe_reading.h"
#include "platform/dos/swipe_file.h"
#include "platform/dos/text_file.h"

namespace magcard::decode {

namespace {

// Far more than any swipe file of cards; a larger file is read as no swipe file.
constexpr std::uintmax_t largestSwipeFile = 16u << 20;

const dos::StripeCharacterSet fiveBitSet{5, 48, ';', '?'};
const dos::StripeCharacterSet sevenBitSet{7, 32, '%', '?'};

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
  std::vector<Swipe> swipes;
  std::string_view rest = *text;
  int number = 0;
  while (!rest.empty()) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++number;
    auto bits = dos::parseSwipeLine(line, characterSetFor(line), error);
    if (!bits) {
      error = "line " + std::to_string(number) + ": " + error;
      return std::nullopt;
    }
    swipes.push_back(Swipe{path, number, std::nullopt, std::move(*bits)});
  }
  for (Swipe& swipe : swipes) sink(std::move(swipe));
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
    if (c < '0' || c > '?') return sevenBitSet;
  return fiveBitSet;
}

std::optional<int> readInput(const Input& input, const SwipeSink& sink, std::string& error) {
  return input.kind == Input::Kind::pcm ? readPcm(input, sink, error)
                                        : readFile(input.path, sink, error);
}

}  // namespace magcard::decode
