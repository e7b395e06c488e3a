#include "magcard/offline_decoding/swipe_inputs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "magcard/offline_decoding/typed_tracks.h"
#include "magcard/stripe_signal/input_file.h"
#include "magcard/stripe_signal/pcm_stream.h"
#include "magcard/stripe_signal/sound_file.h"
#include "magcard/stripe_signal/swipe_reading.h"
#include "platform/dos/character_text.h"
#include "platform/dos/sim/swipe_file.h"
#include "platform/dos/text_file.h"

namespace magcard::decode {

namespace {

// Far more than any swipe file of cards; a larger file is read as no swipe file.
constexpr std::uintmax_t largestSwipeFile = 16u << 20;
// Far more than any reader types for a swipe; a longer line is no typed swipe.
constexpr std::size_t longestTypedLine = 64u << 10;

const std::string standardInput = "standard input";

std::string nameOf(const Input& input) {
  return input.path == "-" && input.kind != Input::Kind::file ? standardInput : input.path;
}

// The input's descriptor, standard input for "-", else opened without
// waiting for a writer; a named pipe that no program writes to is refused.
// Closed at the end of its scope unless it is standard input.
class InputDescriptor {
 public:
  explicit InputDescriptor(const Input& input, std::string& error) {
    if (input.path == "-") {
      fd_ = STDIN_FILENO;
      return;
    }
    if (const auto fd = magcard::stripe_signal::openInputFile(input.path, error, &firstBytes_)) {
      fd_ = *fd;
      owned_ = true;
    }
  }
  ~InputDescriptor() {
    if (owned_) ::close(fd_);
  }
  InputDescriptor(const InputDescriptor&) = delete;
  InputDescriptor& operator=(const InputDescriptor&) = delete;
  [[nodiscard]] bool open() const { return fd_ >= 0; }
  [[nodiscard]] int fd() const { return fd_; }
  // What a pipe had written already, to be read first.
  [[nodiscard]] const std::string& firstBytes() const { return firstBytes_; }

 private:
  std::string firstBytes_;
  int fd_ = -1;
  bool owned_ = false;
};

std::optional<int> readAudio(magcard::stripe_signal::SampleSource& source, const std::string& name,
                             const SwipeSink& sink, std::string& error, dos::StopQuery stop) {
  int count = 0;
  const bool read = magcard::stripe_signal::decodeSwipes(
      source,
      [&](magcard::stripe_signal::DecodedSwipe&& swipe) {
        return sink(Swipe{name, ++count, swipe.startSeconds, std::move(swipe.bits), {}});
      },
      error, stop);
  if (!read) return std::nullopt;
  return count;
}

// Every line is parsed before the first swipe is reported, so that a bad file
// gives its error alone.
std::optional<int> readSwipeFile(const std::string& path, const SwipeSink& sink, std::string& error,
                                 dos::StopQuery stop) {
  const auto text = dos::readTextFile(path, error);
  if (!text) return std::nullopt;
  auto swipes = dos::parseSwipes(*text, path, characterSetFor, error);
  if (!swipes) return std::nullopt;
  int number = 0;
  for (dos::StripeBits& bits : *swipes) {
    if (stop != nullptr && stop()) break;
    if (!sink(Swipe{path, ++number, std::nullopt, std::move(bits), {}})) break;
  }
  return number;
}

std::optional<int> readFile(const Input& input, const SwipeSink& sink, std::string& error,
                            dos::StopQuery stop) {
  const std::string& path = input.path;
  bool unknownFormat = false;
  if (const auto sound = magcard::stripe_signal::SoundFile::open(
          path, error, unknownFormat, input.channel,
          "record in mono, e.g. arecord -c 1, or choose one with --channel N"))
    return readAudio(*sound, path, sink, error, stop);
  if (!unknownFormat) return std::nullopt;

  const std::string notSound = path + " is neither a sound file (format not recognised) nor ";
  std::error_code status;
  if (std::filesystem::file_size(path, status) > largestSwipeFile || status) {
    error = notSound + "a swipe file";
    return std::nullopt;
  }
  const auto swipes = readSwipeFile(path, sink, error, stop);
  if (!swipes) error = notSound + "a swipe file (" + error + ")";
  return swipes;
}

std::optional<int> readPcm(const Input& input, const SwipeSink& sink, std::string& error,
                           dos::StopQuery stop) {
  const InputDescriptor fd(input, error);
  if (!fd.open()) return std::nullopt;
  magcard::stripe_signal::PcmStream stream(fd.fd(), input.sampleRate, nameOf(input), stop,
                                           fd.firstBytes());
  return readAudio(stream, nameOf(input), sink, error, stop);
}

// Hands on the tracks of each line as soon as its line end comes.
class TypedLines {
 public:
  TypedLines(std::string name, const SwipeSink& sink) : name_(std::move(name)), sink_(sink) {}

  // False when the sink wants no more, or with `error` on a line too long.
  [[nodiscard]] bool take(std::string_view bytes, std::string& error) {
    for (const char c : bytes) {
      if (c != '\n') {
        if (line_.size() == longestTypedLine) {
          error = dos::atLine(name_, lines_ + 1,
                              "the line is longer than " + std::to_string(longestTypedLine) +
                                  " characters, no typed swipe");
          return false;
        }
        line_ += c;
      } else if (!endLine()) {
        return false;
      }
    }
    return true;
  }
  // The last line, even without its line end.
  void finish() {
    if (!line_.empty()) endLine();
  }
  [[nodiscard]] int swipes() const { return swipes_; }

 private:
  bool endLine() {  // false when the sink wants no more
    ++lines_;
    const auto tracks = typedTracks(line_);
    line_.clear();
    for (const TypedTrack& track : tracks) {
      ++swipes_;
      if (!sink_(Swipe{name_, lines_, std::nullopt, {}, track})) return false;
    }
    return true;
  }

  std::string name_;
  const SwipeSink& sink_;
  std::string line_;
  int lines_ = 0;
  int swipes_ = 0;
};

std::optional<int> readText(const Input& input, const SwipeSink& sink, std::string& error,
                            dos::StopQuery stop) {
  const InputDescriptor fd(input, error);
  if (!fd.open()) return std::nullopt;
  TypedLines lines(nameOf(input), sink);
  if (!lines.take(fd.firstBytes(), error))
    return error.empty() ? std::optional(lines.swipes()) : std::nullopt;
  char buffer[4096];
  for (;;) {
    const ssize_t got = dos::readStream(fd.fd(), buffer, sizeof buffer, stop);
    if (got < 0 && errno == EINTR) break;  // stopped: the lines so far are all
    if (got < 0) {
      error = "cannot read " + nameOf(input) + ": " + std::strerror(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    if (!lines.take({buffer, static_cast<std::size_t>(got)}, error))
      return error.empty() ? std::optional(lines.swipes()) : std::nullopt;
  }
  lines.finish();
  return lines.swipes();
}

}  // namespace

const dos::StripeCharacterSet& characterSetFor(std::string_view trackText) {
  for (const char c : trackText)
    if (c < '0' || c > '?') return dos::sevenBitSet;
  return dos::fiveBitSet;
}

std::optional<int> readInput(const Input& input, const SwipeSink& sink, std::string& error,
                             dos::StopQuery stop) {
  switch (input.kind) {
    case Input::Kind::file: return readFile(input, sink, error, stop);
    case Input::Kind::pcm: return readPcm(input, sink, error, stop);
    case Input::Kind::text: return readText(input, sink, error, stop);
  }
  return std::nullopt;
}

}  // namespace magcard::decode
