// Whole sessions of the magcard program with simulated swipes and piped keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/sim/stripe_encoding.h"
#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::TemporaryFolder;

const std::string prompt = "\nBitte die Magnetkarte durchziehen und dann <RETURN> drücken";
const std::string closingPrompt = "`E`NDE   |  WEITER <Return>\n";
const std::string programEnd = "\n";  // the last clear of the screen, outside a terminal

std::string bitsOf(std::string_view track, int bitsPerChar = 5) {
  char bad = 0;
  const auto bits =
      dos::encodeTrack(track, bitsPerChar == 7 ? dos::sevenBitSet : dos::fiveBitSet, bad);
  std::string text;
  for (const auto b : bits.value()) text += static_cast<char>('0' + b);
  return text;
}

// The screens of a swipe that gave samples, up to the decoding.
std::string sampleScreens(const std::string& dataBits) {
  return "\nClockbits:\n" + std::string(dataBits.size(), '0') + "\ndatabits:\n" + dataBits +
         "\nDie Auswertung beginnt\n";
}

std::string counters(int start, int end, int parity, int count) {
  char text[200];
  std::snprintf(text, sizeof text,
                "Syncrobit  an Position       : %5d\nEndkennung an Position       : %5d\n"
                "Parity error                 : %5d\nAnzahl der gelesenen Zeichen : %5d\n",
                start, end, parity, count);
  return text;
}

class Session : public ::testing::Test {
 protected:
  ProgramRun run(const std::string& swipes, const std::string& keys,
                 const std::vector<std::string>& words = {},
                 const std::vector<std::string>& environment = {}) {
    std::vector<std::string> env{"MAGCARD_DEVICE=sim:" + folder.write("swipes", swipes)};
    env.insert(env.end(), environment.begin(), environment.end());
    return test_support::runProgram(MAGCARD_PROGRAM, words, env, keys);
  }
  TemporaryFolder folder;
};

const std::string ecTrack = ";6729123456789012345=2712?";
const std::string ecScreen = counters(21, 151, 0, 26) + ecTrack +
                             "\n\nDie Analyse ergab :\n"
                             "Kartenart     : EC-/S-Karte Spur 2 (BLZ falsch)\n"
                             "Bankleitzahl  : 12345678\n"
                             "Kontonr.      : 5678901234\n"
                             "gültig bis    : 12 27\n";

TEST_F(Session, ARecognisedCardEndedWithUpperCaseE) {
  const ProgramRun session = run(ecTrack + "\n", "\n\n\nE");
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.errors, "");
  EXPECT_EQ(session.output,
            prompt + sampleScreens(bitsOf(ecTrack)) + ecScreen + closingPrompt + programEnd);
}

TEST_F(Session, CardAfterCardUntilLowerCaseE) {
  const std::string unknown = ";1234?";
  const ProgramRun session = run("\n" + unknown + "\nraw:0001110001110\n" + ecTrack + "\n",
                                 "\nx"
                                 "\n\n\n\n"
                                 "\n\n\n\n"
                                 "\n\n\ne");
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.output,
            prompt + "\nKARTE konnte nicht gelesen werden\n" + closingPrompt + prompt +
                sampleScreens(bitsOf(unknown)) + counters(21, 51, 0, 6) + unknown +
                "\nKartenformat nicht bekannt\n" + closingPrompt + prompt +
                sampleScreens("0001110001110") + "Keine Syncronisation gefunden\n" + closingPrompt +
                prompt + sampleScreens(bitsOf(ecTrack)) + ecScreen + closingPrompt + programEnd);
}

TEST_F(Session, TheEndOfInputEndsTheProgramWhereverItComes) {
  const std::string track = ";1234?";
  const std::string swipe = prompt + sampleScreens(bitsOf(track)) + counters(21, 51, 0, 6) + track +
                            "\nKartenformat nicht bekannt\n" + closingPrompt;
  const std::pair<std::string, std::string> cases[] = {
      {"", prompt + programEnd},  // while capturing
      {"\n", prompt + "\nClockbits:\n" + std::string(bitsOf(track).size(), '0') + programEnd},
      {"\n\n\n", swipe + programEnd},             // at the closing prompt
      {"\n\n\n\n", swipe + prompt + programEnd},  // when the swipes have run out
  };
  for (const auto& [keys, output] : cases) {
    const ProgramRun session = run(track + "\n", keys);
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_EQ(session.output, output) << "keys: " << keys.size() << " line ends";
  }
}

TEST_F(Session, AnAlphanumericTrackInTheSevenBitSet) {
  const std::string track = "%B4000123456789^MUSTERMANN/ERIKA^2712?";
  const ProgramRun session = run(track + "\n", "\n\n\ne", {"c7", "lh"});
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.output, prompt + sampleScreens(bitsOf(track, 7)) + counters(21, 287, 0, 38) +
                                track + "\nKartenformat nicht bekannt\n" + closingPrompt +
                                programEnd);
}

// The words are taken or ignored as they always were; those beginning with
// "--" are named in one line, and the session is the same.
TEST_F(Session, IgnoredOptionsAreNamedInOneLine) {
  const std::string track = "%B4000123456789^MUSTERMANN/ERIKA^2712?";
  const ProgramRun plain = run(track + "\n", "\n\n\ne", {"c7"});
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"c7", "Lh"}, ""},
      {{"c7", "--port=lh"}, "magcard: --port=lh not understood, ignored\n"},
  };
  for (const auto& [words, note] : cases) {
    const ProgramRun session = run(track + "\n", "\n\n\ne", words);
    EXPECT_EQ(session.exitCode, 0);
    EXPECT_EQ(session.output, plain.output);
    EXPECT_EQ(session.errors, note);
  }
}

TEST_F(Session, SamplesBeyondTheBufferAreNotStored) {
  std::string bits;
  for (int i = 0; i < 3500; ++i) bits += (i % 3 == 0) ? '1' : '0';
  const ProgramRun session = run("raw:" + bits + "\n", "\n\n\ne");
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.output, prompt + sampleScreens(bits.substr(0, 3000)) +
                                "Keine Syncronisation gefunden\n" + closingPrompt + programEnd);
}

TEST_F(Session, RecordedSwipesPlayBackTheSame) {
  const std::string record = folder.path() + "/record";
  const std::string keys = "\n\n\nw\nw\n\n\ne";
  const ProgramRun original = run(ecTrack + "\n\n;1?\n", keys, {}, {"MAGCARD_SAVE=" + record});
  EXPECT_EQ(original.exitCode, 0);
  EXPECT_EQ(folder.read("record"),
            "raw:" + bitsOf(ecTrack) + "\nraw:\nraw:" + bitsOf(";1?") + "\n");

  const ProgramRun replay = run(folder.read("record"), keys);
  EXPECT_EQ(replay.output, original.output);
}

TEST_F(Session, RecordingAppendsToWhatTheFileHolds) {
  const std::string record = folder.write("record", "raw:101\n");
  EXPECT_EQ(run(";1?\n", "\n\n\ne", {}, {"MAGCARD_SAVE=" + record}).exitCode, 0);
  EXPECT_EQ(run("\n", "e", {}, {"MAGCARD_SAVE=" + record}).exitCode, 0);
  EXPECT_EQ(folder.read("record"), "raw:101\nraw:" + bitsOf(";1?") + "\nraw:\n");
}

TEST_F(Session, ARecordingThatCannotBeWrittenEndsTheSessionAtTheFirstSwipe) {
  const ProgramRun session = run(";1?\n", "\n\n\ne", {}, {"MAGCARD_SAVE=/dev/full"});
  EXPECT_EQ(session.exitCode, 1);
  EXPECT_EQ(session.output, prompt + programEnd);
  EXPECT_EQ(
      session.errors,
      "magcard: cannot write the swipes to /dev/full (MAGCARD_SAVE): No space left on device\n");
}

TEST_F(Session, FailsWithOneLineWhenThereIsNoReader) {
  const std::string hint =
      "; to play swipes from a file, set MAGCARD_DEVICE=sim:FILE with one swipe a line (see "
      "samples/magcard/)\n";
  const std::string badSwipes = folder.write("bad", ";12?\n;1a?\n");
  const std::string missing = folder.path() + "/missing";  // a folder never made
  const std::pair<std::string, std::string> cases[] = {
      {"sim:" + missing + "/swipes",
       "magcard: cannot open " + missing + "/swipes: No such file or directory" + hint},
      {"sim:" + badSwipes,
       "magcard: " + badSwipes + ":2: character 'a' is not in the 5-bit character set" + hint},
      {"ppdev:" + missing + "/parport0",
       "magcard: cannot open " + missing + "/parport0: No such file or directory" + hint},
      {"sim:" + folder.path(),
       "magcard: cannot read " + folder.path() + ": not a regular file" + hint},
  };
  for (const auto& [device, message] : cases) {
    const ProgramRun session =
        test_support::runProgram(MAGCARD_PROGRAM, {}, {"MAGCARD_DEVICE=" + device}, "e");
    EXPECT_EQ(session.exitCode, 1) << device;
    EXPECT_EQ(session.output, "");
    EXPECT_EQ(session.errors, message);
  }
  const ProgramRun unsaved = run(";1?\n", "e", {}, {"MAGCARD_SAVE=" + missing + "/record"});
  EXPECT_EQ(unsaved.exitCode, 1);
  EXPECT_EQ(unsaved.errors, "magcard: cannot open " + missing +
                                "/record to record the swipes (MAGCARD_SAVE): No such file or "
                                "directory\n");
}

}  // namespace
