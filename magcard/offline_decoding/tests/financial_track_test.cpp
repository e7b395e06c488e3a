// The fields of the financial tracks of bank cards and the Luhn check digit.

#include "magcard/offline_decoding/financial_track.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace magcard::decode;

// Field positions count from 1, so substr needs one less: in ";4000123412341234=29121014711?" the
// expiry starts at position 19 and is cut out with substr(18, 4). An absent field becomes
// "(none)", so a table row can state absence as plain text.
std::string text(std::string_view track, const TrackField& field) {
  if (!field.present()) return "(none)";
  return std::string(track.substr(static_cast<std::size_t>(field.first - 1),
                                  static_cast<std::size_t>(field.length)));
}

TEST(FinancialTrack, FindsTheFieldsOfBothLayouts) {
  struct Case {
    std::string track;
    int bitsPerChar;
    const char* account;
    const char* name;
    const char* expiry;
    const char* serviceCode;
    const char* discretionary;
  };
  const Case cases[] = {
      {"%B4000123412341234^MUSTERMANN/ERIKA^29121010000000000000?", 7, "4000123412341234",
       "MUSTERMANN/ERIKA", "2912", "101", "0000000000000"},
      {";4000123412341234=29121014711?", 5, "4000123412341234", "(none)", "2912", "101", "4711"},
      // Expiry and service code left out, each a separator in its place.
      {"%B4000123412341234^DOE/J^^^123?", 7, "4000123412341234", "DOE/J", "(none)", "(none)",
       "123"},
      {";4000123412341234==101?", 5, "4000123412341234", "(none)", "(none)", "101", "(none)"},
      {";4000123412341234=2912=?", 5, "4000123412341234", "(none)", "2912", "(none)", "(none)"},
  };
  for (const Case& c : cases) {
    const auto track = financialTrack(c.track, c.bitsPerChar);
    // Ends the test when no track comes back, since the checks below dereference the optional.
    ASSERT_TRUE(track) << c.track;
    EXPECT_EQ(track->track, c.bitsPerChar == 7 ? 1 : 2);
    EXPECT_EQ(text(c.track, track->account), c.account) << c.track;
    EXPECT_EQ(text(c.track, track->name), c.name) << c.track;
    EXPECT_EQ(text(c.track, track->expiry), c.expiry) << c.track;
    EXPECT_EQ(text(c.track, track->serviceCode), c.serviceCode) << c.track;
    EXPECT_EQ(text(c.track, track->discretionaryData), c.discretionary) << c.track;
    // Every row uses the same account, whose Luhn sum is 50, so the check digit must agree in all
    // of them.
    EXPECT_TRUE(track->checkDigitAgrees) << c.track;
  }
}

// A refusal gives an empty optional, not a track with some fields absent: the row whose expiry is
// cut to two digits loses its valid account too.
TEST(FinancialTrack, RefusesWhatIsNoFinancialTrack) {
  const std::pair<std::string, int> cases[] = {
      {"%A4000123412341234^DOE/J^2912101?", 7},      // format code A
      {"%B4000123412341234^DOE/J?", 7},              // no second separator
      {"%B^DOE/J^2912101?", 7},                      // no account
      {"%B40001234123412341234^DOE/J^2912101?", 7},  // 20 digits
      {"%B4000X23412341234^DOE/J^2912101?", 7},      // not a digit
      {";4000123412341234=29?", 5},                  // expiry cut short
      {";4000123412341234=2912A01?", 5},             // a service code that is no number
      {";4000123412341234=2912101", 5},              // no end sentinel
      {";672850010517123456=028121?", 7},            // the other set
  };
  for (const auto& [track, bitsPerChar] : cases)
    EXPECT_FALSE(financialTrack(track, bitsPerChar)) << track;
}

// From the right, every second digit is doubled, less 9 when above 9, and the sum must be a
// multiple of 10. 79927398713 gives 3+2+7+7+9+6+7+4+9+9+7 = 70; with a final 0 it gives 67.
TEST(FinancialTrack, ChecksTheAccountByTheLuhnFormula) {
  EXPECT_TRUE(luhnCheckAgrees("4000123412341234"));
  EXPECT_TRUE(luhnCheckAgrees("79927398713"));
  EXPECT_TRUE(luhnCheckAgrees("0"));
  EXPECT_FALSE(luhnCheckAgrees("4000123412341235"));
  EXPECT_FALSE(luhnCheckAgrees("79927398710"));
  // An empty sum is 0, a multiple of 10, so no digits at all must be refused separately, while "0"
  // passes.
  EXPECT_FALSE(luhnCheckAgrees(""));
  // A wrong check digit does not refuse the track; it only clears this flag.
  EXPECT_FALSE(financialTrack(";4000123412341235=2912101?", 5)->checkDigitAgrees);
}

}  // namespace
