// The magcard-decode program end to end: swipe files, recordings, raw PCM on
// its standard input, both outputs, and what it refuses.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "magcard/stripe_signal/synthesis/sound_file_writer.h"
#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/dos/sim/stripe_encoding.h"
#include "testing/program_run.h"
#include "testing/sanitizers.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::TemporaryFolder;
using Json = nlohmann::json;
using namespace magcard::stripe_signal::synthesis;

const std::string samples = std::string(SAMPLES_DIR) + "/magcard/";

ProgramRun decode(const std::vector<std::string>& words, const std::string& input = {}) {
  return test_support::runProgram(MAGCARD_DECODE_PROGRAM, words, {}, input);
}

std::vector<Json> jsonLines(const std::string& output) {
  std::vector<Json> lines;
  std::istringstream stream(output);
  for (std::string line; std::getline(stream, line);) lines.push_back(Json::parse(line));
  return lines;
}

std::string bitText(const std::string& track) {
  char bad = 0;
  const auto bits = dos::encodeTrack(track, dos::fiveBitSet, bad).value();
  std::string text;
  for (const auto b : bits) text += static_cast<char>('0' + b);
  return text;
}

std::vector<float> swipeOf(const std::string& track, bool backward = false) {
  char bad = 0;
  SwipeConditions c;
  c.snrDb = 20;
  c.speedVariation = 0.3;
  c.backward = backward;
  return swipeSignal(dos::encodeTrack(track, dos::fiveBitSet, bad).value(), c);
}

TEST(DecodeProgram, ReportsASwipeFileInText) {
  const ProgramRun run = decode({samples + "ec-card-track-2-code-672.txt"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  std::string bits = bitText(";672850010517123456=028121?");
  bits.replace(20 + 9 * 5, 6 * 5, std::string(30, '*'));  // characters 10 to 15
  bits.replace(20 + 27 * 5, 5, std::string(5, '*'));      // the check character
  EXPECT_EQ(run.output, samples +
                            "ec-card-track-2-code-672.txt, swipe 1: 5-bit set, forward\n"
                            "  track:      ;67285001******3456=028121?\n"
                            "  bits:       " +
                            bits +
                            "\n"
                            "  sentinels:  start at bit 21, end before bit 156\n"
                            "  parity:     no errors\n"
                            "  check:      the check character agrees (read '*', computed '*')\n"
                            "  layout:     EC-/S-Karte Spur 2 (BLZ falsch), card code 672\n"
                            "  bank code:  5001****\n"
                            "  account:    ******3456\n"
                            "  expiry:     12/28 (month/year)\n");
}

TEST(DecodeProgram, ReportsTheSampleRecordingsInJson) {
  const ProgramRun run = decode({"--json", samples + "ec-card-track-2-code-672.wav",
                                 samples + "alphanumeric-track-1-backward.wav"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const auto lines = jsonLines(run.output);
  ASSERT_EQ(lines.size(), 2u);
  const Json& ec = lines[0];
  EXPECT_EQ(ec["swipe"], 1);
  EXPECT_EQ(ec["set"], 5);
  EXPECT_EQ(ec["direction"], "forward");
  EXPECT_EQ(ec["track"], ";67285001******3456=028121?");
  EXPECT_EQ(ec["parity_errors"], Json::array());
  EXPECT_EQ(ec["check_character"], "agrees");
  EXPECT_EQ(ec["layout"]["account"], "******3456");
  EXPECT_EQ(ec["layout"]["bank_code"], "5001****");
  EXPECT_EQ(ec["bits"].get<std::string>().find_first_not_of("01*"), std::string::npos);
  EXPECT_NEAR(ec["seconds"].get<double>(), 0.1, 0.01);
  const Json& alphanumeric = lines[1];
  EXPECT_EQ(alphanumeric["set"], 7);
  EXPECT_EQ(alphanumeric["direction"], "backward");
  EXPECT_EQ(alphanumeric["track"], "%B************1234^****************^2912101*************?");
  EXPECT_EQ(alphanumeric["check_character"], "agrees");
  EXPECT_EQ(alphanumeric["layout"], Json::parse(R"j({"type": "financial track 1 (format B)",
      "account": "************1234", "account_check_digit": "agrees", "name": "****************",
      "expiry_month": "12", "expiry_year": "29", "service_code": "101",
      "discretionary_data": "*************"})j"));
}

TEST(DecodeProgram, RevealShowsAccountsAndBitsWhole) {
  const ProgramRun masked = decode(
      {"--json", samples + "no-start-sentinel.txt", samples + "ec-card-track-2-code-672.txt"});
  const ProgramRun revealed = decode({"--json", "--reveal", samples + "no-start-sentinel.txt",
                                      samples + "ec-card-track-2-code-672.txt"});
  const auto hidden = jsonLines(masked.output);
  const auto shown = jsonLines(revealed.output);
  ASSERT_EQ(hidden.size(), 2u);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(hidden[0]["bits"], nullptr) << "nothing decodes, so nothing could be masked";
  EXPECT_EQ(hidden[0]["decoded"], false);
  EXPECT_EQ(shown[0]["bits"].get<std::string>().find_first_not_of("01"), std::string::npos);
  EXPECT_EQ(shown[1]["track"], ";672850010517123456=028121?");
  EXPECT_EQ(shown[1]["layout"]["account"], "0517123456");
  EXPECT_EQ(shown[1]["bits"], bitText(";672850010517123456=028121?"));
  EXPECT_EQ(shown[1]["check_read"], ":");
  EXPECT_EQ(shown[1]["check_computed"], ":");
}

TEST(DecodeProgram, ShowsTheParityErrorAndTheFailedCheckOfAFlippedBit) {
  const auto lines =
      jsonLines(decode({"--json", samples + "parity-error-ec-card-track-2.txt"}).output);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["direction"], "forward");
  EXPECT_EQ(lines[0]["parity_errors"], Json::parse(R"([{"character": 9, "position": 61}])"));
  EXPECT_EQ(lines[0]["check_character"], "differs");
  EXPECT_EQ(lines[0]["layout"]["bank_code"], "5003****");
}

TEST(DecodeProgram, ReadsRawSamplesFromItsStandardInput) {
  std::string pcm;
  auto signal = swipeOf(";4000123412341234=2912?", true);
  for (const auto value : toPcm16(signal)) {
    pcm += static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF);
    pcm += static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
  }
  const ProgramRun run = decode({"--pcm", "-", "--rate", "48000", "--json"}, pcm);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const auto lines = jsonLines(run.output);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["source"], "standard input");
  EXPECT_EQ(lines[0]["direction"], "backward");
  EXPECT_EQ(lines[0]["track"], ";************1234=2912?");
}

TEST(DecodeProgram, RefusesABadCommandLineWithExitCode2) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no input: name a file, or --pcm - or --text - for the standard input"},
      {{"--jsn", "x.wav"}, "unknown option --jsn"},
      {{"--json=yes", "x.wav"}, "--json takes no value"},
      {{"--rate=", "--pcm=-"}, "--rate takes a whole number of Hz from 8000 to 768000"},
      {{"--channel", "0", "x.wav"}, "--channel takes the number of a channel, from 1"},
      {{"--text"}, "--text needs a file, or - for the standard input"},
      {{"--pcm", "-"}, "--pcm needs --rate HZ: raw samples do not say their rate"},
      {{"--pcm"}, "--pcm needs a file, or - for the standard input"},
      {{"--pcm", "-", "--rate", "44k"}, "--rate takes a whole number of Hz from 8000 to 768000"},
      {{"--pcm", "-", "--rate", "100"}, "--rate takes a whole number of Hz from 8000 to 768000"},
  };
  for (const auto& [words, message] : cases) {
    const ProgramRun run = decode(words);
    EXPECT_EQ(run.exitCode, 2) << message;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "magcard-decode: " + message + " (see magcard-decode --help)\n");
  }
  const ProgramRun help = decode({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("usage: magcard-decode ", 0), 0u);
}

TEST(DecodeProgram, SaysInOneLineWhatGivesNoSwipeAndGoesOnWithTheNextInput) {
  const TemporaryFolder folder;
  std::string error;
  const std::string silence = folder.path() + "/silence.wav";
  ASSERT_TRUE(writeSoundFile(silence, std::vector<float>(48000, 0.0f), 48000, SoundFormat::wav16, 1,
                             error));
  const std::string stereo = folder.path() + "/stereo.wav";
  ASSERT_TRUE(writeSoundFile(stereo, swipeOf(";1?"), 48000, SoundFormat::wav16, 2, error));
  const std::string binary = folder.write("binary", std::string("\x7f"
                                                                "ELF\x02\x01\x01\x00",
                                                                8));
  const std::string badLine = folder.write("swipes.txt", ";12?\nraw:0120\n");
  const std::string empty = folder.write("empty.txt", "");
  const std::string missing = folder.path() + "/missing.wav";  // never made
  const std::pair<std::string, std::string> cases[] = {
      {silence, silence + ": no swipe found"},
      {empty, empty + ": no swipe found"},
      {stereo, stereo + ": 2 channels; a read head gives one (record in mono, e.g. arecord -c 1, "
                        "or choose one with --channel N)"},
      {binary, binary +
                   " is neither a sound file (format not recognised) nor a swipe file "
                   "(" +
                   binary + ":1: character byte 7Fh is not in the 7-bit character set)"},
      {badLine, badLine +
                    " is neither a sound file (format not recognised) nor a swipe file "
                    "(" +
                    badLine + ":2: a raw: swipe takes only the digits 0 and 1)"},
      {missing, "cannot open " + missing + ": No such file or directory"},
  };
  for (const auto& [file, message] : cases) {
    const ProgramRun run = decode({file, samples + "ec-card-track-2-code-672.txt"});
    EXPECT_EQ(run.exitCode, 1) << file;
    EXPECT_EQ(run.errors, "magcard-decode: " + message + "\n");
    EXPECT_NE(run.output.find(", swipe 1: 5-bit set, forward\n"), std::string::npos)
        << "the next input is read";
  }
}

// 0 when every swipe decoded, 3 when one was found but did not, 1 (before
// 3) when an input gave no swipe at all.
TEST(DecodeProgram, TellsASwipeThatDidNotDecodeByItsExitCode) {
  const std::string good = samples + "ec-card-track-2-code-672.txt";
  const std::string noStart = samples + "no-start-sentinel.txt";
  const std::string empty = samples + "empty-swipe.txt";
  const TemporaryFolder folder;
  const std::string missing = folder.path() + "/missing.txt";  // never made
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{good}, 0},
      {{good, noStart}, 3},
      {{empty, good}, 3},
      {{noStart, missing}, 1},
  };
  for (const auto& [files, exitCode] : cases) EXPECT_EQ(decode(files).exitCode, exitCode);
}

TEST(DecodeProgram, TakesOptionValuesAfterAnEqualsSign) {
  std::string pcm;
  for (const auto value : toPcm16(swipeOf(";4000123412341234=2912?"))) {
    pcm += static_cast<char>(static_cast<std::uint16_t>(value) & 0xFF);
    pcm += static_cast<char>(static_cast<std::uint16_t>(value) >> 8);
  }
  const ProgramRun spaced = decode({"--rate", "48000", "--pcm", "-"}, pcm);
  const ProgramRun attached = decode({"--rate=48000", "--pcm=-"}, pcm);
  EXPECT_EQ(attached.exitCode, 0) << attached.errors;
  EXPECT_EQ(attached.output, spaced.output);
  EXPECT_NE(attached.output.find("track:      ;************1234=2912?"), std::string::npos);
}

// A head on one channel of a stereo input, the other channel silent.
TEST(DecodeProgram, ReadsTheChannelThatChannelNames) {
  const TemporaryFolder folder;
  const std::string path = folder.path() + "/stereo.wav";
  const auto swipe = swipeOf(";672850010517123456=028121?");
  std::string error;
  ASSERT_TRUE(writeSoundChannels(path, {std::vector<float>(swipe.size(), 0.0f), swipe}, 48000,
                                 SoundFormat::wav16, error))
      << error;
  const ProgramRun second = decode({"--channel=2", path});
  EXPECT_EQ(second.exitCode, 0) << second.errors;
  EXPECT_NE(second.output.find("track:      ;67285001******3456=028121?"), std::string::npos);
  const ProgramRun first = decode({"--channel", "1", path});
  EXPECT_EQ(first.errors, "magcard-decode: " + path + ": no swipe found\n");
  const ProgramRun third = decode({"--channel", "3", path});
  EXPECT_EQ(third.errors, "magcard-decode: " + path + ": no channel 3, the recording has 2\n");
}

// Control bytes from the command line and from file names reach the messages
// escaped, so every message stays one line and the terminal gets none raw.
TEST(DecodeProgram, EscapesControlBytesInItsMessages) {
  const TemporaryFolder folder;
  const std::string name = folder.write("two\nlines\x1b[2J", "");
  const ProgramRun file = decode({name});
  EXPECT_EQ(file.errors,
            "magcard-decode: " + folder.path() + "/two\\x0alines\\x1b[2J: no swipe found\n");
  const ProgramRun option = decode({"--js\non", name});
  EXPECT_EQ(option.errors,
            "magcard-decode: unknown option --js\\x0aon (see magcard-decode --help)\n");
}

// A keyboard-wedge reader types both tracks of a bank card on one line.
TEST(DecodeProgram, DecodesEveryTrackATypedLineHolds) {
  const std::string typed =
      "%B4000123412341234^MUSTERMANN/ERIKA^2912101123456789?;4000123412341234=29121014711?\n"
      "%E?;672850010517123456=028121?\n";
  const ProgramRun text = decode({"--text", "-"}, typed);
  EXPECT_EQ(text.exitCode, 3) << "the reader could not read one track";
  EXPECT_EQ(text.errors, "");
  EXPECT_EQ(text.output,
            "standard input, swipe 1, track 1: 7-bit set\n"
            "  track:      %B************1234^****************^2912101*********?\n"
            "  layout:     financial track 1 (format B)\n"
            "  account:    ************1234, the Luhn check digit agrees\n"
            "  name:       ****************\n"
            "  expiry:     12/29 (month/year)\n"
            "  service:    101\n"
            "  data:       ********* (discretionary)\n"
            "standard input, swipe 1, track 2: 5-bit set\n"
            "  track:      ;************1234=2912101****?\n"
            "  layout:     financial track 2\n"
            "  account:    ************1234, the Luhn check digit agrees\n"
            "  expiry:     12/29 (month/year)\n"
            "  service:    101\n"
            "  data:       **** (discretionary)\n"
            "standard input, swipe 2, track 1: the reader could not read the track\n"
            "standard input, swipe 2, track 2: 5-bit set\n"
            "  track:      ;67285001******3456=028121?\n"
            "  layout:     EC-/S-Karte Spur 2 (BLZ falsch), card code 672\n"
            "  bank code:  5001****\n"
            "  account:    ******3456\n"
            "  expiry:     12/28 (month/year)\n");
  const auto lines = jsonLines(decode({"--json", "--reveal", "--text", "-"}, typed).output);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["typed_track"], 1);
  EXPECT_EQ(lines[0]["layout"]["name"], "MUSTERMANN/ERIKA");
  EXPECT_EQ(lines[1]["layout"]["discretionary_data"], "4711");
  EXPECT_EQ(lines[2]["decoded"], false);
  EXPECT_EQ(lines[3]["layout"]["account"], "0517123456");
  EXPECT_FALSE(lines[0].contains("bits")) << "a typed track has no bits";
}

// A named pipe that no program writes to would never end: it is refused at
// once, and the next input is read.
TEST(DecodeProgram, RefusesAPipeThatNoProgramWritesTo) {
  const TemporaryFolder folder;
  const std::string pipe = folder.path() + "/pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string kind : {"--pcm", "--text"}) {
    const ProgramRun run =
        decode({kind, pipe, "--rate", "48000", samples + "ec-card-track-2-code-672.txt"});
    EXPECT_FALSE(run.hung);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors,
              "magcard-decode: cannot read " + pipe + ": no program writes to the pipe\n");
    EXPECT_NE(run.output.find(", swipe 1: 5-bit set, forward\n"), std::string::npos);
  }
}

// A limit on file sizes under the output is a failed write, as a full disk is,
// not the end by SIGXFSZ: what fitted stays, and one line says why the rest did not.
TEST(DecodeProgram, AnOutputThatDoesNotFitIsOneLineAndExitCode2) {
  const TemporaryFolder folder;
  test_support::RunConditions smallFiles;
  smallFiles.outputFile = folder.path() + "/swipes.jsonl";
  smallFiles.fileSizeLimit = 1000;
  const std::string swipes = samples + "ec-card-track-2-code-672.txt";
  const ProgramRun run = test_support::runProgram(
      MAGCARD_DECODE_PROGRAM, {"--json", swipes, swipes, swipes, swipes}, {}, "", smallFiles);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "magcard-decode: cannot write to the standard output: File too large\n");
}

// Running out of memory is one line and exit code 2, never an abort.
// (AddressSanitizer cannot run under such a limit.)
TEST(DecodeProgram, RunningOutOfMemoryIsOneLineAndExitCode2) {
  if (test_support::addressSanitizer) GTEST_SKIP() << "no limit on memory under AddressSanitizer";
  const TemporaryFolder folder;
  std::string lines;
  const std::string raw = "raw:" + std::string(3000, '1') + "\n";
  for (int i = 0; i < 4000; ++i) lines += raw;
  const std::string swipes = folder.write("swipes.txt", lines);
  const ProgramRun run = test_support::runProgram(
      "/bin/sh",
      {"-c", R"(ulimit -d 20000 && exec "$0" --json "$1")", MAGCARD_DECODE_PROGRAM, swipes}, {});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "magcard-decode: out of memory\n");
}

// A recording far longer than any swipe streams through: a sparse file of
// silence whose header announces all of it.
TEST(DecodeProgram, ALongRecordingOfSilenceIsNoSwipe) {
  const TemporaryFolder folder;
  const std::string path = folder.path() + "/long.wav";
  std::string error;
  ASSERT_TRUE(
      writeSoundFile(path, std::vector<float>(1000, 0.0f), 48000, SoundFormat::wav16, 1, error));
  constexpr std::uint32_t dataBytes = 64u << 20;
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 44 + dataBytes), 0);
  const auto put = [&](off_t at, std::uint32_t value) {
    const unsigned char bytes[4] = {
        static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    ASSERT_EQ(::pwrite(fd, bytes, 4, at), 4);
  };
  put(4, 36 + dataBytes);  // the RIFF chunk
  put(40, dataBytes);      // the data chunk
  ::close(fd);
  const ProgramRun run = decode({path});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "magcard-decode: " + path + ": no swipe found\n");
}

}  // namespace
