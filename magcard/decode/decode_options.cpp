#include "magcard/decode/decode_options.h"

#include <charconv>
#include <string_view>

#include "platform/dos/sim/audio/sample_source.h"

namespace magcard::decode {

const char* const decodeUsage =
    "usage: magcard-decode [--json] [--reveal] [--rate HZ] [--pcm FILE|-] [FILE...]\n"
    "\n"
    "Decodes magnetic stripe swipes and prints, for each, the best of four readings\n"
    "(the 5-bit and the 7-bit character set, forward and backward): the track, the\n"
    "parity errors, whether the longitudinal check character agrees and the card\n"
    "layout. A FILE is a recording of a read head in any format libsndfile reads\n"
    "(WAV, FLAC, ...; mono) or a swipe file (one swipe a line: \"raw:\" and the data\n"
    "bits, as MAGCARD_SAVE records them, or a track text).\n"
    "\n"
    "  --pcm FILE|-  raw signed 16-bit little-endian mono samples from FILE or the\n"
    "                standard input, e.g. arecord -f S16_LE -r 48000 -c 1 |\n"
    "                magcard-decode --pcm - --rate 48000\n"
    "  --rate HZ     the sample rate of --pcm input (8000 to 768000)\n"
    "  --json        one JSON object a line per swipe, with the raw bits\n"
    "  --reveal      show account numbers whole; by default all but their last\n"
    "                four digits are masked, and the bits of a swipe that does not\n"
    "                decode are withheld\n"
    "\n"
    "Exit code 0 when every input gave a swipe, 1 when one could not be read or\n"
    "holds no swipe, 2 for a bad command line.\n";

namespace {

std::optional<int> sampleRate(std::string_view text) {
  int value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < dos::audio::lowestSampleRate || value > dos::audio::highestSampleRate)
    return std::nullopt;
  return value;
}

}  // namespace

DecodeOptions parseDecodeOptions(int argc, const char* const* argv) {
  DecodeOptions options;
  int rate = 0;
  const auto fail = [&](const std::string& message) {
    options.error = message;
    return options;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool hasValue = i + 1 < argc;
    if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--json") {
      options.style.json = true;
    } else if (word == "--reveal") {
      options.style.reveal = true;
    } else if (word == "--pcm") {
      if (!hasValue) return fail("--pcm needs a file, or - for the standard input");
      options.inputs.push_back({Input::Kind::pcm, argv[++i], 0});
    } else if (word == "--rate") {
      if (!hasValue) return fail("--rate needs the sample rate in Hz");
      const auto value = sampleRate(argv[++i]);
      if (!value) return fail("--rate takes a whole number of Hz from 8000 to 768000");
      rate = *value;
    } else if (word.starts_with("-") && word != "-") {
      return fail("unknown option " + std::string(word));
    } else {
      options.inputs.push_back({Input::Kind::file, std::string(word), 0});
    }
  }
  if (options.help || options.version) return options;
  if (options.inputs.empty())
    return fail("no input: name a file, or --pcm - for the standard input");
  for (Input& input : options.inputs) {
    if (input.kind != Input::Kind::pcm) continue;
    if (rate == 0) return fail("--pcm needs --rate HZ: raw samples do not say their rate");
    input.sampleRate = rate;
  }
  return options;
}

}  // namespace magcard::decode
