#include "magcard/decode/decode_options.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/dos/character_text.h"
#include "platform/dos/option_words.h"
#include "platform/dos/sim/audio/sample_source.h"

namespace magcard::decode {

const char* const decodeUsage =
    "usage: magcard-decode [--json] [--reveal] [--rate HZ] [--channel N] [--pcm FILE|-]\n"
    "                      [--text FILE|-] [FILE...]\n"
    "\n"
    "Decodes magnetic stripe swipes and prints, for each, the best of four readings\n"
    "(the 5-bit and the 7-bit character set, forward and backward): the track, the\n"
    "parity errors, the longitudinal check character and the card layout, with the\n"
    "fields of a bank card's financial track. A FILE is a recording of a read head\n"
    "in any format libsndfile reads (WAV, FLAC, ...) or a swipe file (one swipe a\n"
    "line: \"raw:\" and the data bits, as MAGCARD_SAVE records them, or a track\n"
    "text). Each swipe is written out as soon as it is decoded; Ctrl-C ends a live\n"
    "capture after the swipe in hand.\n"
    "\n"
    "  --pcm FILE|-   raw signed 16-bit little-endian mono samples from FILE or the\n"
    "                 standard input, e.g. arecord -t raw -f S16_LE -r 48000 -c 1 |\n"
    "                 magcard-decode --pcm - --rate 48000\n"
    "  --rate HZ      the sample rate of --pcm input (8000 to 768000)\n"
    "  --channel N    the channel of a recording of several that the head is on\n"
    "                 (from 1); without it a recording must be mono\n"
    "  --text FILE|-  the lines a keyboard-wedge reader types, one a swipe\n"
    "                 (%B...^...?;...=...?), from FILE or the standard input\n"
    "  --json         one JSON object a line per swipe (per track of typed text)\n"
    "  --reveal       show account numbers, names and discretionary data whole; by\n"
    "                 default all but the last four digits of an account, a name\n"
    "                 and the discretionary data are masked, with the check\n"
    "                 character, and the bits of a swipe that does not decode are\n"
    "                 withheld\n"
    "\n"
    "An option's value may also follow an equals sign (--rate=48000).\n"
    "Exit code 0 when every swipe decoded, 3 when some swipe was found but did not\n"
    "decode, 1 when an input could not be read or holds no swipe (or the output\n"
    "could not be written), 2 for a bad command line.\n";

namespace {

constexpr int mostChannels = 1024;  // libsndfile's own bound

std::optional<int> wholeNumber(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, fault] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (fault != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

}  // namespace

DecodeOptions parseDecodeOptions(int argc, const char* const* argv) {
  DecodeOptions options;
  int rate = 0;
  int channel = 0;
  const auto fail = [&](const std::string& message) {
    options.error = message;
    return options;
  };
  dos::OptionWords words(argc, argv);
  while (const auto word = words.next()) {
    const std::string_view name = word->name;
    const auto value = [&] { return words.value(*word); };
    const bool flag = name == "--help" || name == "-h" || name == "--version" || name == "--json" ||
                      name == "--reveal";
    if (flag && word->attached) return fail(std::string(name) + " takes no value");
    if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--json") {
      options.style.json = true;
    } else if (name == "--reveal") {
      options.style.reveal = true;
    } else if (name == "--pcm" || name == "--text") {
      const auto file = value();
      if (!file) return fail(std::string(name) + " needs a file, or - for the standard input");
      options.inputs.push_back(
          {name == "--pcm" ? Input::Kind::pcm : Input::Kind::text, std::string(*file), 0, 0});
    } else if (name == "--rate") {
      const auto text = value();
      if (!text) return fail("--rate needs the sample rate in Hz");
      const auto hz =
          wholeNumber(*text, dos::audio::lowestSampleRate, dos::audio::highestSampleRate);
      if (!hz) return fail("--rate takes a whole number of Hz from 8000 to 768000");
      rate = *hz;
    } else if (name == "--channel") {
      const auto text = value();
      const auto number = text ? wholeNumber(*text, 1, mostChannels) : std::nullopt;
      if (!number) return fail("--channel takes the number of a channel, from 1");
      channel = *number;
    } else if (word->isOption) {
      return fail("unknown option " + dos::escaped(word->text));
    } else {
      options.inputs.push_back({Input::Kind::file, std::string(word->text), 0, 0});
    }
  }
  if (options.help || options.version) return options;
  if (options.inputs.empty())
    return fail("no input: name a file, or --pcm - or --text - for the standard input");
  for (Input& input : options.inputs) {
    input.channel = channel;
    if (input.kind != Input::Kind::pcm) continue;
    if (rate == 0) return fail("--pcm needs --rate HZ: raw samples do not say their rate");
    input.sampleRate = rate;
  }
  return options;
}

}  // namespace magcard::decode
