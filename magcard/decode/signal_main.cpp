// magcard-signal: writes the audio a read head would give for swipes of known
// tracks, to try magcard-decode and MAGCARD_DEVICE=audio: without a card.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "magcard/decode/swipe_inputs.h"
#include "platform/dos/character_text.h"
#include "platform/dos/option_words.h"
#include "platform/dos/resource_limits.h"
#include "platform/dos/sim/audio/sample_source.h"
#include "platform/dos/sim/audio/synthesis/sound_file_writer.h"
#include "platform/dos/sim/audio/synthesis/stripe_signal.h"
#include "platform/dos/sim/swipe_file.h"
#include "platform/dos/usage.h"
#include "platform/dos/whole_file.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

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
    "  --seed N               of the noise (1)\n"
    "\n"
    "An option's value may also follow an equals sign (--snr=20). FILE.wav is\n"
    "written whole or not at all: an older file of that name stays as it was when\n"
    "the new one cannot be written.\n";

struct SignalOptions {
  std::string out;
  std::vector<std::string> swipes;
  dos::audio::synthesis::SwipeConditions conditions;
};

using Conditions = dos::audio::synthesis::SwipeConditions;

struct NumberOption {
  std::string_view name;
  double lowest;
  double highest;
  bool whole;
  void (*set)(Conditions&, double);
};

constexpr NumberOption numberOptions[] = {
    {"--rate", dos::audio::lowestSampleRate, dos::audio::highestSampleRate, true,
     [](Conditions& c, double v) { c.sampleRate = static_cast<int>(v); }},
    {"--cell", 2, 10000, false, [](Conditions& c, double v) { c.samplesPerBit = v; }},
    {"--speed-variation", 0, 1.8, false, [](Conditions& c, double v) { c.speedVariation = v; }},
    {"--snr", -20, 200, false, [](Conditions& c, double v) { c.snrDb = v; }},
    {"--seed", 0, 4294967295.0, true,
     [](Conditions& c, double v) { c.seed = static_cast<std::uint32_t>(v); }},
};

// Sets the option's value from `text`; false when it is no number in range.
bool setNumber(const NumberOption& option, std::string_view text, Conditions& conditions) {
  double value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size()) return false;
  if (value < option.lowest || value > option.highest) return false;
  if (option.whole && value != std::floor(value)) return false;
  option.set(conditions, value);
  return true;
}

// Returns an error, empty when the words are good.
std::string parse(int argc, char** argv, SignalOptions& options) {
  options.conditions.speedVariation = 0.3;
  options.conditions.snrDb = 30.0;
  dos::OptionWords words(argc, argv);
  while (const auto word = words.next()) {
    const auto number = std::find_if(std::begin(numberOptions), std::end(numberOptions),
                                     [&](const NumberOption& o) { return o.name == word->name; });
    if (number != std::end(numberOptions)) {
      if (!setNumber(*number, words.value(*word).value_or(""), options.conditions)) {
        char message[120];
        std::snprintf(message, sizeof message, "%s takes a number from %.10g to %.10g",
                      number->name.data(), number->lowest, number->highest);
        return message;
      }
    } else if (word->name == "--out") {
      options.out = words.value(*word).value_or("");
    } else if (word->name == "--backward" && !word->attached) {
      options.conditions.backward = true;
    } else if (word->text.starts_with("--")) {
      return "unknown option " + dos::escaped(word->text);
    } else {
      options.swipes.emplace_back(word->text);
    }
  }
  if (options.out.empty()) return "--out FILE is missing";
  if (options.swipes.empty()) return "no swipe given";
  return {};
}

// Writes the samples whole under `path` or not at all; one line when not.
bool writeRecording(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::string reason;
  auto file = dos::WholeFile::begin(path, reason);
  const bool written =
      file &&
      dos::audio::synthesis::writeSoundTo(file->fd(), samples, sampleRate,
                                          dos::audio::synthesis::SoundFormat::wav16, reason) &&
      file->commit(reason);
  if (!written)
    std::fprintf(stderr, "magcard-signal: cannot write %s: %s\n", dos::escaped(path).c_str(),
                 reason.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("magcard-signal");
  if (dos::asksForHelp(argc, argv)) return dos::writeUsage("magcard-signal", usage);
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("magcard-signal") ? 0 : 1;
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
      std::fprintf(stderr, "magcard-signal: swipe %zu: %s\n", s + 1, dos::escaped(error).c_str());
      return 2;
    }
    auto conditions = options.conditions;
    conditions.seed += static_cast<std::uint32_t>(s);
    const auto signal = dos::audio::synthesis::swipeSignal(*bits, conditions);
    samples.insert(samples.end(), signal.begin(), signal.end());
  }
  return writeRecording(options.out, samples, options.conditions.sampleRate) ? 0 : 1;
}
