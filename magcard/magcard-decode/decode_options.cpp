#include "magcard/magcard-decode/decode_options.h"

#include <string_view>
#include <utility>

#include "magcard/stripe_signal/sample_source.h"
#include "platform/command_line/option_table.h"
#include "platform/command_line/value_parsers.h"

namespace magcard::decode {

namespace {

constexpr int mostChannels = 1024;  // libsndfile's own bound

// The options of magcard-decode, into `options`, `rate` and `channel`; the
// same table gives the option lines of the usage.
command_line::OptionTable decodeTable(DecodeOptions& options, int& rate, int& channel) {
  const auto input = [&options](Input::Kind kind) {
    return [&options, kind](std::string_view path, std::string&) {
      options.inputs.push_back({kind, std::string(path), 0, 0});
      return true;
    };
  };
  command_line::Option help = command_line::flag("--help", {}, options.help);
  help.aliases = {"-h"};
  command_line::OptionTable table;
  table.groups = {
      {{},
       {
           command_line::valued("--pcm", "FILE|-",
                                "raw signed 16-bit little-endian mono samples from FILE or the\n"
                                "standard input, e.g. arecord -t raw -f S16_LE -r 48000 -c 1 |\n"
                                "magcard-decode --pcm - --rate 48000",
                                input(Input::Kind::pcm),
                                "--pcm needs a file, or - for the standard input"),
           command_line::valued(
               "--rate", "HZ", "the sample rate of --pcm input (8000 to 768000)",
               command_line::wholeNumber(rate, magcard::stripe_signal::lowestSampleRate,
                                         magcard::stripe_signal::highestSampleRate,
                                         "--rate takes a whole number of Hz from 8000 to 768000"),
               "--rate needs the sample rate in Hz"),
           command_line::valued(
               "--channel", "N",
               "the channel of a recording of several that the head is on\n"
               "(from 1); without it a recording must be mono",
               command_line::wholeNumber(channel, 1, mostChannels,
                                         "--channel takes the number of a channel, from 1"),
               "--channel takes the number of a channel, from 1"),
           command_line::valued("--text", "FILE|-",
                                "the lines a keyboard-wedge reader types, one a swipe\n"
                                "(%B...^...?;...=...?), from FILE or the standard input",
                                input(Input::Kind::text),
                                "--text needs a file, or - for the standard input"),
           command_line::flag("--json",
                              "one JSON object a line per swipe (per track of typed "
                              "text)",
                              options.style.json),
           command_line::flag("--reveal",
                              "show account numbers, names and discretionary data whole; by\n"
                              "default all but the last four digits of an account, a name\n"
                              "and the discretionary data are masked, with the check\n"
                              "character, and the bits of a swipe that does not decode are\n"
                              "withheld",
                              options.style.reveal),
           std::move(help),
           command_line::flag("--version", {}, options.version),
       }}};
  table.grammar.flagWithValue = [](std::string_view name) {
    return std::string(name) + " takes no value";
  };
  table.grammar.isOption = [](std::string_view word) {
    return word.starts_with("-") && word != "-";
  };
  table.grammar.operand = input(Input::Kind::file);
  table.helpColumn = 17;
  return table;
}

}  // namespace

const std::string& decodeUsage() {
  static const std::string usage = [] {
    DecodeOptions options;
    int rate = 0;
    int channel = 0;
    return "usage: magcard-decode [--json] [--reveal] [--rate HZ] [--channel N] [--pcm FILE|-]\n"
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
           "\n" +
           decodeTable(options, rate, channel).help() +
           "\n"
           "An option's value may also follow an equals sign (--rate=48000).\n"
           "Exit code 0 when every swipe decoded, 3 when some swipe was found but did not\n"
           "decode, 1 when an input could not be read or holds no swipe, 2 for a bad\n"
           "command line or when the output could not be written.\n";
  }();
  return usage;
}

bool parseDecodeOptions(int argc, const char* const* argv, DecodeOptions& options,
                        std::string& error) {
  int rate = 0;
  int channel = 0;
  if (!decodeTable(options, rate, channel).parse(argc, argv, error)) return false;
  if (options.help || options.version) return true;
  const auto fail = [&error](const char* message) {
    error = message;
    return false;
  };
  if (options.inputs.empty())
    return fail("no input: name a file, or --pcm - or --text - for the standard input");
  for (Input& input : options.inputs) {
    input.channel = channel;
    if (input.kind != Input::Kind::pcm) continue;
    if (rate == 0) return fail("--pcm needs --rate HZ: raw samples do not say their rate");
    input.sampleRate = rate;
  }
  return true;
}

}  // namespace magcard::decode
