// magcard-signal: writes the audio a read head would give for swipes of known
// tracks, to try magcard-decode and MAGCARD_DEVICE=audio: without a card.

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "magcard/offline_decoding/swipe_inputs.h"
#include "magcard/stripe_signal/sample_source.h"
#include "magcard/stripe_signal/synthesis/sound_file_writer.h"
#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/command_line/message_text.h"
#include "platform/command_line/option_table.h"
#include "platform/command_line/value_parsers.h"
#include "platform/dos/character_text.h"
#include "platform/dos/resource_limits.h"
#include "platform/dos/sim/swipe_file.h"
#include "platform/dos/usage.h"
#include "platform/dos/whole_file.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

namespace {

// Turns the command line into one sound file. parse fills SignalOptions through the table from
// signalTable, main turns each swipe text into bits and then samples, all joined in one vector,
// and writeRecording puts that vector on disk. The table writes into the SignalOptions it was
// built from, so that object has to outlive it. A bad option or swipe ends with exit code 2 before
// the output is opened, a failed write with 1.
struct SignalOptions {
  std::string out;
  std::vector<std::string> swipes;
  magcard::stripe_signal::synthesis::SwipeConditions conditions;
};

using Conditions = magcard::stripe_signal::synthesis::SwipeConditions;

// A number option of magcard-signal: its message names its bounds.
template <typename T>
command_line::Option numberOption(std::string name, std::string valueName, std::string help,
                                  T& target, double lowest, double highest, bool whole) {
  // Formatted before the return below, which moves name away. %.10g keeps ten digits, so the bound
  // of --seed reads 4294967295, where plain %g would give 4.29497e+09. A message longer than 119
  // characters would be cut.
  char message[120];
  std::snprintf(message, sizeof message, "%s takes a number from %.10g to %.10g", name.c_str(),
                lowest, highest);
  return command_line::valued(std::move(name), std::move(valueName), std::move(help),
                              command_line::number(target, lowest, highest, whole, message));
}

// Serves both parse and usage, so an option added here is accepted and listed in the help alike.
// The defaults in brackets are plain text, not read from c: whoever changes a default has to
// change its text too.
command_line::OptionTable signalTable(SignalOptions& options) {
  Conditions& c = options.conditions;
  command_line::OptionTable table;
  table.groups = {
      {{},
       {
           numberOption("--rate", "HZ", "sample rate (48000)", c.sampleRate,
                        magcard::stripe_signal::lowestSampleRate,
                        magcard::stripe_signal::highestSampleRate, true),
           numberOption("--cell", "SAMPLES", "mean length of a bit cell (32)", c.samplesPerBit, 2,
                        10000, false),
           numberOption("--speed-variation", "V",
                        "(fastest - slowest) / mean speed along the card (0.3)", c.speedVariation,
                        0, 1.8, false),
           numberOption("--snr", "DB", "signal to noise power over a swipe (30)", c.snrDb, -20, 200,
                        false),
           command_line::flag("--backward", "the cards pass the head from their other end",
                              c.backward),
           numberOption("--seed", "N", "of the noise (1)", c.seed, 0, 4294967295.0, true),
           command_line::valued("--out", "FILE.wav", {}, command_line::word(options.out)),
       }}};
  table.grammar.flagWithValue = [](std::string_view name) {
    return std::string(name) + " takes no value";
  };
  // A word with a single dash, such as -20, is no option by this test.
  table.grammar.isOption = [](std::string_view word) { return word.starts_with("--"); };
  table.grammar.operand = command_line::everyWord(options.swipes);
  table.helpColumn = 25;
  return table;
}

// The local options only give the table something to refer to; nothing is parsed into them.
std::string usage() {
  SignalOptions options;
  return "usage: magcard-signal --out FILE.wav [options] SWIPE...\n"
         "\n"
         "Writes a mono 16-bit WAV file with one swipe per SWIPE, each between\n"
         "silences: the pulses a read head gives at the flux reversals, smoothed, with\n"
         "noise, a speed that changes along the card and the amplitude falling off at\n"
         "the stripe's ends. A SWIPE is a track text (5-bit set when all its characters\n"
         "are in it, else the 7-bit set) or \"raw:\" and the data bits.\n"
         "\n" +
         signalTable(options).help() +
         "\n"
         "An option's value may also follow an equals sign (--snr=20). FILE.wav is\n"
         "written whole or not at all: an older file of that name stays as it was when\n"
         "the new one cannot be written.\n";
}

// False for a bad command line, with the reason in `error`.
bool parse(int argc, char** argv, SignalOptions& options, std::string& error) {
  // Set before the table parses, so that --speed-variation and --snr override them. The help text
  // quotes the same two numbers.
  options.conditions.speedVariation = 0.3;
  options.conditions.snrDb = 30.0;
  if (!signalTable(options).parse(argc, argv, error)) return false;
  if (options.out.empty())
    error = "--out FILE is missing";
  else if (options.swipes.empty())
    error = "no swipe given";
  // Relies on error being empty on entry, as main passes it. With both --out and the swipes
  // missing, only --out is reported.
  return error.empty();
}

// Writes the samples whole under `path` or not at all; one line when not.
bool writeRecording(const std::string& path, const std::vector<float>& samples, int sampleRate) {
  std::string reason;
  auto file = dos::WholeFile::begin(path, reason);
  // The order matters: each step runs only if the one before it succeeded, so commit is reached
  // only with all samples written, and reason comes from the step that failed.
  const bool written = file &&
                       magcard::stripe_signal::synthesis::writeSoundTo(
                           file->fd(), samples, sampleRate,
                           magcard::stripe_signal::synthesis::SoundFormat::wav16, reason) &&
                       file->commit(reason);
  if (!written)
    std::fprintf(stderr, "magcard-signal: cannot write %s: %s\n", dos::escaped(path).c_str(),
                 reason.c_str());
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before any file is opened: a new file gets the lowest free descriptor, so with standard
  // error closed the recording could become descriptor 2 and receive the messages.
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("magcard-signal");
  // Help and version are answered before parse, which would reject a command line without --out or
  // a swipe.
  if (dos::asksForHelp(argc, argv)) return dos::writeUsage("magcard-signal", usage().c_str());
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("magcard-signal") ? 0 : 1;
  SignalOptions options;
  if (std::string error; !parse(argc, argv, options, error)) {
    command_line::reportUsageError("magcard-signal", error);
    return 2;
  }
  std::vector<float> samples;
  // Every swipe is converted before the output is opened, so a bad third swipe leaves no recording
  // of the first two.
  for (std::size_t s = 0; s < options.swipes.size(); ++s) {
    const std::string& swipe = options.swipes[s];
    std::string error;
    const auto bits = dos::parseSwipeLine(swipe, magcard::decode::characterSetFor(swipe), error);
    if (!bits) {
      std::fprintf(stderr, "magcard-signal: swipe %zu: %s\n", s + 1, dos::escaped(error).c_str());
      return 2;
    }
    // A fresh copy for each swipe keeps the seed offsets from adding up: seed 1 gives three swipes
    // 1, 2 and 3, where adding to options.conditions itself would give 1, 2 and 4.
    auto conditions = options.conditions;
    conditions.seed += static_cast<std::uint32_t>(s);
    const auto signal = magcard::stripe_signal::synthesis::swipeSignal(*bits, conditions);
    samples.insert(samples.end(), signal.begin(), signal.end());
  }
  // One rate fits the whole recording, since the loop changes only the seed of its copies.
  return writeRecording(options.out, samples, options.conditions.sampleRate) ? 0 : 1;
}
