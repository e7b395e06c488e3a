// Every sample swipe file shows what its name says.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "testing/program_run.h"

namespace {

struct SampleCase {
  const char* file;
  std::vector<std::string> words;
  // Lines the session prints, in this order, among others.
  std::vector<std::string> lines;
};

class SampleSwipe : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleSwipe, ShowsWhatItsNameSays) {
  const SampleCase& sample = GetParam();
  const auto session = test_support::runProgram(
      MAGCARD_PROGRAM, sample.words,
      {std::string("MAGCARD_DEVICE=sim:") + SAMPLES_DIR + "/magcard/" + sample.file}, "\n\n\ne");
  EXPECT_EQ(session.exitCode, 0);
  EXPECT_EQ(session.errors, "");
  std::size_t from = 0;
  for (const auto& line : sample.lines) {
    const auto at = session.output.find("\n" + line + "\n", from);
    ASSERT_NE(at, std::string::npos) << "missing or out of order: " << line << "\nin:\n"
                                     << session.output;
    from = at + line.size();
  }
}

const std::string noErrors = "Parity error                 :     0";

INSTANTIATE_TEST_SUITE_P(
    , SampleSwipe,
    ::testing::Values(
        SampleCase{
            "ec-card-track-2-code-672.txt",
            {},
            {noErrors, "Kartenart     : EC-/S-Karte Spur 2 (BLZ falsch)",
             "Bankleitzahl  : 50010517", "Kontonr.      : 0517123456", "gültig bis    : 12 28"}},
        SampleCase{"service-card-track-3-code-005.txt",
                   {},
                   {noErrors, "Kartenart     : Service-Karte Spur 3", "Bankleitzahl  : 76050101",
                    "Kontonr.      : 0004711025", "gültig bis    : 06 27"}},
        SampleCase{"ec-card-track-3-code-015.txt",
                   {},
                   {noErrors, "Kartenart     : EC-Karte Spur 3", "Bankleitzahl  : 37040044",
                    "Kontonr.      : 0532013000", "gültig bis    : 03 29"}},
        SampleCase{
            "unknown-layout-track-2.txt",
            {},
            {noErrors, ";4000123412341234=29121010000000000000?", "Kartenformat nicht bekannt"}},
        SampleCase{"alphanumeric-track-1-7-bit.txt",
                   {"c7"},
                   {noErrors, "%B4000123412341234^MUSTERMANN/ERIKA^29121010000000000000?",
                    "Kartenformat nicht bekannt"}},
        SampleCase{"parity-error-ec-card-track-2.txt",
                   {},
                   {"Parity error                 :     1", "Bankleitzahl  : 50030517"}},
        SampleCase{"no-start-sentinel.txt", {}, {"Keine Syncronisation gefunden"}},
        SampleCase{"empty-swipe.txt", {}, {"KARTE konnte nicht gelesen werden"}}),
    [](const auto& test) {
      std::string name;
      for (const char c : std::string(test.param.file)) {
        if (c == '.') break;
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

}  // namespace
