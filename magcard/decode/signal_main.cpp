// magcard-signal: writes the audio a read head would give for swipes of known
// tracks, to try magcard-decode and MAGCARD_DEVICE=audio: without a card.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "magcard/decode/swipe_inputs.h"
#include "platform/dos/audio/testing/sound_file_writer.h"
#include "platform/dos/audio/testing/stripe_signal.h"
#include "platform/dos/swipe_file.h"

namespace {

constexpr const char* usage =
    "usage: magcard-signal --out FILE.wav [options] SWIPE...\n"
    "\n"
    "Writes a mono 16-bit WAV file with one swipe per SWIPE, each between\n"
    "silences: the pulses a read head gives at the flux reversals, smoothed, with\n"
    "noise, a speed that changes along the card and the amplitude falling off at\n"
    "the stripe's ends. A SWIPE is a track text (5-bit set when all its characters\n"
    "are in it, else the 7-bit set) or \"raw:\" and the data bits.\n"
    "\n"
    "  --rate HZ              sample rate (48000)\n"
    "  --cell SAMPLES         mean length of a bit cell (32)\n"
    "  --speed-variation V    (fastest - slowest) / mean speed along the card (0.3)\n"
    "  --snr DB               signal to noise power over a swipe (30)\n"
    "  --backward             the cards pass the head from their other end\n"
    "  --seed N               of the noise (1)\n";

struct SignalOptions {
  std::string out;
  std::vector<std::string> swipes;
  dos::audio::testing::SwipeConditions conditions;
};

template <typename Number>
bool numberFrom(std::string_view text, Number& value) {
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  return fault == std::errc() && end == text.data() + text.size();
}

// Returns an error, empty when the words are good.
std::string parse(int argc, char** argv, SignalOptions& options) {
  auto& c = options.conditions;
  c.speedVariation = 0.3;
  c.snrDb = 30.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    const auto take = [&](auto& target, bool good) {
      ++i;
      return numberFrom(value, target) && good ? std::string()
                                               : std::string(word) + ": bad value '" + value + "'";
    };
    std::string error;
    if (word == "--out") {
      options.out = value;
      ++i;
    } else if (word == "--rate") {
      error = take(c.sampleRate, true);
      if (error.empty() && (c.sampleRate < 8000 || c.sampleRate > 768000))
        error = "--rate: 8000 to 768000";
    } else if (word == "--cell") {
      error = take(c.samplesPerBit, true);
      if (error.empty() && (c.samplesPerBit < 2 || c.samplesPerBit > 10000))
        error = "--cell: 2 to 10000";
    } else if (word == "--speed-variation") {
      error = take(c.speedVariation, true);
      if (error.empty() && (c.speedVariation < 0 || c.speedVariation > 1.8))
        error = "--speed-variation: 0 to 1.8";
    } else if (word == "--snr") {
      error = take(c.snrDb, true);
    } else if (word == "--seed") {
      error = take(c.seed, true);
    } else if (word == "--backward") {
      c.backward = true;
    } else if (word.starts_with("--")) {
      error = "unknown option " + std::string(word);
    } else {
      options.swipes.emplace_back(word);
    }
    if (!error.empty()) return error;
  }
  if (options.out.empty()) return "--out FILE is missing";
  if (options.swipes.empty()) return "no swipe given";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  SignalOptions options;
  if (const std::string error = parse(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "magcard-signal: %s (see magcard-signal --help)\n", error.c_str());
    return 2;
  }
  std::vector<float> samples;
  for (std::size_t s = 0; s < options.swipes.size(); ++s) {
    const std::string& swipe = options.swipes[s];
    std::string error;
    const auto bits = dos::parseSwipeLine(swipe, magcard::decode::characterSetFor(swipe), error);
    if (!bits) {
      std::fprintf(stderr, "magcard-signal: swipe %zu: %s\n", s + 1, error.c_str());
      return 2;
    }
    auto conditions = options.conditions;
    conditions.seed += static_cast<std::uint32_t>(s);
    const auto signal = dos::audio::testing::swipeSignal(*bits, conditions);
    samples.insert(samples.end(), signal.begin(), signal.end());
  }
  std::string error;
  if (!dos::audio::testing::writeSoundFile(options.out, samples, options.conditions.sampleRate,
                                           dos::audio::testing::SoundFormat::wav16, 1, error)) {
    std::fprintf(stderr, "magcard-signal: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
