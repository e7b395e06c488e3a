// Runs the chipcard program with simulated cards and compares its whole output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::TemporaryFolder;

// A card described by the indices of cardBits, that is, in reverse order of
// reading; the card file needs them in the order the card sends them.
struct Card {
  std::array<int, 128> bits{};

  Card& ones(int first, int last) {
    for (int i = first; i <= last; ++i) bits[static_cast<std::size_t>(i)] = 1;
    return *this;
  }
  Card& nibble(int s, int value) {
    for (int b = 0; b < 4; ++b) bits[static_cast<std::size_t>(s + b)] = (value >> (3 - b)) & 1;
    return *this;
  }
  [[nodiscard]] std::string file() const {
    std::string text;
    for (int k = 0; k < 128; ++k)
      text += static_cast<char>('0' + bits[static_cast<std::size_t>(127 - k)]);
    return text + "\n";
  }
  [[nodiscard]] std::string raw(int first) const {
    std::string text;
    for (int i = first; i < first + 64; ++i)
      text += static_cast<char>('0' + bits[static_cast<std::size_t>(i)]);
    return text;
  }
};

struct ReportCase {
  const char* name;
  Card card;
  // Lines 6 to 12 of the report.
  const char* fields;
};

ProgramRun runWithCard(const TemporaryFolder& folder, const std::string& cardFile) {
  return test_support::runProgram(CHIPCARD_PROGRAM, {},
                                  {"CHIPCARD_DEVICE=sim:" + folder.write("card", cardFile)});
}

class ChipcardReport : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ChipcardReport, PrintsTheTwelveLines) {
  const TemporaryFolder folder;
  const Card& card = GetParam().card;
  const ProgramRun run = runWithCard(folder, card.file());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, "\nKartix Kartenleser\nRohdaten rückwärts:\n" + card.raw(0) + "\n" +
                            card.raw(64) + "\n" + GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(
    , ChipcardReport,
    ::testing::Values(
        ReportCase{"AllZeros", Card{},
                   "Restbetrag: 0 DM  0 Pfennige (nicht gerundet)\n"
                   "Seriennummer: 00000\nMonat: 0\nJahr: 90\nPreis-Code: 0 (--,-- DM)\n"
                   "Prüfwert: 0\nHersteller-Code: 0 (Orga Kartensysteme)\n"},
        ReportCase{"AllOnes", Card{}.ones(0, 127),
                   "Restbetrag: 374 DM 48 Pfennige (nicht gerundet)\n"
                   "Seriennummer: 1515151515\nMonat: 15\nJahr: 95\nPreis-Code: 15 (--,-- DM)\n"
                   "Prüfwert: 15\nHersteller-Code: 15 (unbekannt)\n"},
        ReportCase{"Year94PriceCode5", Card{}.nibble(88, 4).nibble(92, 5),
                   "Restbetrag: 0 DM  0 Pfennige (nicht gerundet)\n"
                   "Seriennummer: 00000\nMonat: 0\nJahr: 94\nPreis-Code: 5 (12,00 DM)\n"
                   "Prüfwert: 0\nHersteller-Code: 0 (Orga Kartensysteme)\n"},
        ReportCase{"Year85", Card{}.nibble(88, 5).nibble(92, 3),
                   "Restbetrag: 0 DM  0 Pfennige (nicht gerundet)\n"
                   "Seriennummer: 00000\nMonat: 0\nJahr: 85\nPreis-Code: 3 (01,50 DM)\n"
                   "Prüfwert: 0\nHersteller-Code: 0 (Orga Kartensysteme)\n"},
        // Groups at 24 and 32 hold four ones each, first at the front, then at
        // the back; the group at 40 four ones spread out: 4 + 4 * 8 + 4 * 64.
        ReportCase{
            "CounterGroupsCountTheirOnes",
            Card{}.ones(24, 27).ones(36, 39).ones(40, 40).ones(42, 42).ones(45, 45).ones(47, 47),
            "Restbetrag: 2 DM 92 Pfennige (nicht gerundet)\n"
            "Seriennummer: 00000\nMonat: 0\nJahr: 90\nPreis-Code: 0 (--,-- DM)\n"
            "Prüfwert: 0\nHersteller-Code: 0 (Orga Kartensysteme)\n"},
        // Every field at once, each with a value of its own: 3 * 4096 + 1 * 512
        // + 2 * 64 + 8 * 8 + 5 = 12 997 Pfennig.
        ReportCase{"EveryField",
                   Card{}
                       .ones(24, 28)
                       .ones(32, 39)
                       .ones(46, 47)
                       .ones(48, 48)
                       .ones(61, 63)
                       .nibble(64, 1)
                       .nibble(68, 0)
                       .nibble(72, 12)
                       .nibble(76, 3)
                       .nibble(80, 9)
                       .nibble(84, 11)
                       .nibble(88, 13)
                       .nibble(92, 7)
                       .nibble(96, 6)
                       .nibble(100, 6),
                   "Restbetrag: 129 DM 97 Pfennige (nicht gerundet)\n"
                   "Seriennummer: 101239\nMonat: 11\nJahr: 93\nPreis-Code: 7 (50,00 DM)\n"
                   "Prüfwert: 6\nHersteller-Code: 6 (Schlumberger)\n"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ChipcardRun, ReadsHexadecimalCardFilesAsTheSameBits) {
  const TemporaryFolder folder;
  // The last digit sent is F: cardBits[0..3] are ones, so serial and fields stay 0.
  const ProgramRun run = runWithCard(folder, "0000 0000 0000 0000\n0000 0000 0000 000F\n");
  EXPECT_EQ(run.exitCode, 0);
  const std::string start =
      "\nKartix Kartenleser\nRohdaten rückwärts:\n1111" + std::string(60, '0') + "\n";
  EXPECT_EQ(run.output.substr(0, start.size()), start);
}

TEST(ChipcardRun, FailsWithOneLineWhenNoCardCanBeRead) {
  const std::string hint =
      "; to read a simulated card, set CHIPCARD_DEVICE=sim:FILE with a card file "
      "(128 binary or 32 hexadecimal digits, see samples/chipcard/)\n";
  const TemporaryFolder folder;
  const std::string shortCard = folder.write("short", std::string(100, '1'));
  const std::string nulCard =
      folder.write("nul", std::string(64, '1') + '\0' + std::string(63, '1'));
  const std::string missing = folder.path() + "/missing";  // a folder never made
  const std::pair<std::string, std::string> cases[] = {
      {"sim:" + missing + "/card",
       "chipcard: cannot open " + missing + "/card: No such file or directory"},
      {"sim:" + shortCard, "chipcard: card file " + shortCard +
                               ": expected 128 binary or 32 hexadecimal digits, found 100 digits"},
      {"ppdev:" + missing + "/parport0",
       "chipcard: cannot open " + missing + "/parport0: No such file or directory"},
      {"sim:" + folder.path(), "chipcard: cannot read " + folder.path() + ": not a regular file"},
      {"sim:" + nulCard,
       "chipcard: card file " + nulCard + ": byte 00h is neither a binary nor a hexadecimal digit"},
      {"usb",
       "chipcard: CHIPCARD_DEVICE=usb names no device (use port, ppdev:/dev/parportN or sim:FILE)"},
  };
  for (const auto& [device, message] : cases) {
    const ProgramRun run =
        test_support::runProgram(CHIPCARD_PROGRAM, {}, {"CHIPCARD_DEVICE=" + device});
    EXPECT_EQ(run.exitCode, 1) << device;
    EXPECT_EQ(run.output, "") << device;
    EXPECT_EQ(run.errors, message + hint);
  }
}

TEST(ChipcardRun, AReportOrUsageThatCannotBeWrittenIsOneLineAndExitCode1) {
  const TemporaryFolder folder;
  const std::string card = "CHIPCARD_DEVICE=sim:" + folder.write("card", std::string(128, '0'));
  test_support::RunConditions fullDisk;
  fullDisk.outputFile = "/dev/full";
  test_support::RunConditions closedOutput;
  closedOutput.closedDescriptors = {STDOUT_FILENO};
  test_support::RunConditions smallFiles;  // a limit on file sizes is a failed write, not SIGXFSZ
  smallFiles.outputFile = folder.path() + "/report";
  smallFiles.fileSizeLimit = 100;
  const std::tuple<std::vector<std::string>, test_support::RunConditions, std::string> cases[] = {
      {{}, fullDisk, "cannot write the report: No space left on device"},
      {{}, smallFiles, "cannot write the report: File too large"},
      {{}, closedOutput, "cannot write the report: Bad file descriptor"},
      {{"--help"}, fullDisk, "cannot write the usage: No space left on device"},
      {{"--help"}, closedOutput, "cannot write the usage: Bad file descriptor"},
  };
  for (const auto& [words, conditions, message] : cases) {
    const ProgramRun run =
        test_support::runProgram(CHIPCARD_PROGRAM, words, {card}, "", conditions);
    EXPECT_EQ(run.exitCode, 1) << message;
    EXPECT_EQ(run.errors, "chipcard: " + message + "\n");
  }
}

TEST(ChipcardRun, AnswersHelpWithoutTouchingThePortAndIgnoresOtherWords) {
  const TemporaryFolder folder;
  const std::string card = "CHIPCARD_DEVICE=sim:" + folder.write("card", std::string(128, '0'));
  const ProgramRun help = test_support::runProgram(
      CHIPCARD_PROGRAM, {"--help"}, {"CHIPCARD_DEVICE=sim:" + folder.path() + "/missing"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("usage: chipcard\n", 0), 0u) << help.output;
  EXPECT_EQ(help.errors, "");

  const ProgramRun plain = test_support::runProgram(CHIPCARD_PROGRAM, {}, {card});
  const ProgramRun withWords = test_support::runProgram(CHIPCARD_PROGRAM, {"l2", "--help"}, {card});
  EXPECT_EQ(withWords.exitCode, 0);
  EXPECT_EQ(withWords.output, plain.output);
}

// Every sample card shows what its name says.
TEST(ChipcardRun, SampleCards) {
  const std::pair<const char*, std::vector<std::string>> samples[] = {
      {"12-dm-card-3-dm-40-left.txt",
       {"Restbetrag: 3 DM 40 Pfennige (nicht gerundet)", "Preis-Code: 5 (12,00 DM)"}},
      {"12-dm-card-used-up.txt",
       {"Restbetrag: 0 DM  0 Pfennige (nicht gerundet)", "Preis-Code: 5 (12,00 DM)"}},
      {"6-dm-card-giesecke-devrient.txt",
       {"Restbetrag: 6 DM  0 Pfennige (nicht gerundet)", "Preis-Code: 4 (06,00 DM)",
        "Hersteller-Code: 1 (Giesecke & Devrient)"}},
      {"50-dm-card-gemplus.txt",
       {"Restbetrag: 50 DM  0 Pfennige (nicht gerundet)", "Preis-Code: 7 (50,00 DM)",
        "Hersteller-Code: 3 (Gemplus)"}},
  };
  for (const auto& [file, lines] : samples) {
    const ProgramRun run = test_support::runProgram(
        CHIPCARD_PROGRAM, {},
        {std::string("CHIPCARD_DEVICE=sim:") + SAMPLES_DIR + "/chipcard/" + file});
    EXPECT_EQ(run.exitCode, 0) << file;
    for (const auto& line : lines)
      EXPECT_NE(run.output.find("\n" + line + "\n"), std::string::npos) << file << ": " << line;
  }
}

}  // namespace
