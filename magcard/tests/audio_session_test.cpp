// Sessions of the magcard program on recordings of a read head (audio:FILE).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "magcard/stripe_signal/swipe_reading.h"
#include "magcard/stripe_signal/synthesis/sound_file_writer.h"
#include "magcard/stripe_signal/synthesis/stripe_signal.h"
#include "platform/dos/sim/stripe_encoding.h"
#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using namespace magcard::stripe_signal::synthesis;
using test_support::ProgramRun;
using test_support::TemporaryFolder;

const std::string hint =
    "; MAGCARD_DEVICE=audio:FILE plays the swipes of a mono recording of a read head (see "
    "samples/magcard/)\n";

std::string recording(const TemporaryFolder& folder, const std::vector<std::string>& tracks,
                      int channels = 1) {
  std::vector<float> samples;
  SwipeConditions c;
  c.snrDb = 20;
  c.speedVariation = 0.3;
  for (const auto& track : tracks) {
    char bad = 0;
    const auto bits = dos::encodeTrack(track, dos::fiveBitSet, bad).value();
    const auto swipe = swipeSignal(bits, c);
    samples.insert(samples.end(), swipe.begin(), swipe.end());
    c.seed += 1;
  }
  if (tracks.empty()) samples.assign(48000, 0.0f);
  const std::string path = folder.path() + "/recording.wav";
  std::string error;
  EXPECT_TRUE(writeSoundFile(path, samples, 48000, SoundFormat::wav16, channels, error)) << error;
  return path;
}

ProgramRun session(const std::string& device, const std::string& keys = "\n\n\n\n\n\n\n\ne") {
  return test_support::runProgram(MAGCARD_PROGRAM, {}, {"MAGCARD_DEVICE=" + device}, keys);
}

TEST(AudioSession, PlaysTheDecodedSwipesExactlyAsRawLines) {
  const TemporaryFolder folder;
  const std::string wav =
      recording(folder, {";672850010517123456=028121?", ";4000123412341234=2912?"});
  std::string error;
  const auto swipes = magcard::stripe_signal::loadAudioSwipes(wav, 10, error);
  ASSERT_TRUE(swipes) << error;
  ASSERT_EQ(swipes->size(), 2u);
  std::string rawLines;
  for (const auto& bits : *swipes) {
    rawLines += "raw:";
    for (const auto b : bits) rawLines += static_cast<char>('0' + b);
    rawLines += "\n";
  }

  const ProgramRun fromAudio = session("audio:" + wav);
  const ProgramRun fromRaw = session("sim:" + folder.write("raw.txt", rawLines));
  EXPECT_EQ(fromAudio.exitCode, 0);
  EXPECT_EQ(fromAudio.errors, "");
  EXPECT_EQ(fromAudio.output, fromRaw.output);
  EXPECT_NE(fromAudio.output.find("\n;672850010517123456=028121?\n"), std::string::npos)
      << fromAudio.output;
  EXPECT_NE(fromAudio.output.find("\n;4000123412341234=2912?\nKartenformat nicht bekannt\n"),
            std::string::npos);
}

TEST(AudioSession, TheSampleRecordingRunsTheWholeDialogue) {
  const ProgramRun run =
      session(std::string("audio:") + SAMPLES_DIR + "/magcard/ec-card-track-2-code-672.wav");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  std::size_t from = 0;
  for (const std::string line :
       {"Bitte die Magnetkarte durchziehen und dann <RETURN> drücken", "Die Auswertung beginnt",
        "Parity error                 :     0", ";672850010517123456=028121?",
        "Die Analyse ergab :", "Kartenart     : EC-/S-Karte Spur 2 (BLZ falsch)",
        "Bankleitzahl  : 50010517", "Kontonr.      : 0517123456", "gültig bis    : 12 28",
        "`E`NDE   |  WEITER <Return>", "KARTE konnte nicht gelesen werden"}) {
    const auto at = run.output.find(line, from);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\nin:\n"
                                     << run.output;
    from = at + line.size();
  }
}

TEST(AudioSession, FailsWithOneLineWhenTheRecordingGivesNoSwipes) {
  const TemporaryFolder folder;
  const std::string silence = recording(folder, {});
  const std::string text = folder.write("swipes.txt", ";1?\n");
  const std::string missing = folder.path() + "/missing.wav";  // never made
  const std::pair<std::string, std::string> cases[] = {
      {"audio:" + silence, "magcard: " + silence + ": no swipe found" + hint},
      {"audio:" + text, "magcard: cannot read " + text + " as audio: Format not recognised" + hint},
      {"audio:" + missing,
       "magcard: cannot open " + missing + ": No such file or directory" + hint},
      {"audio:", "magcard: MAGCARD_DEVICE=audio: names no file" + hint},
  };
  for (const auto& [device, message] : cases) {
    const ProgramRun run = session(device, "e");
    EXPECT_EQ(run.exitCode, 1) << device;
    EXPECT_EQ(run.output, "") << device;
    EXPECT_EQ(run.errors, message);
  }
  const std::string stereo = recording(folder, {";1?"}, 2);
  EXPECT_EQ(session("audio:" + stereo, "e").errors,
            "magcard: " + stereo +
                ": 2 channels; a read head gives one (record in mono, e.g. arecord -c 1)" + hint);
}

}  // namespace
