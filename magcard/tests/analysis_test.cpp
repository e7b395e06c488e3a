#include "magcard/analysis.h"

#include "magcard/tests/decoding_fixture.h"
#include "testing/console_session.h"

namespace {

// Decodes a track read in the 5-bit set and captures what the analysis prints.
class CardAnalysis : public Decoding {
 protected:
  static std::string analyse(std::string_view track) {
    useSet(5);
    captured(encoded(track));
    decode();
    test_support::ConsoleSession console;
    magcard::analyseCard();
    return console.written();
  }
};

// The digit at track position k is k mod 10, for the positions from `first` to `last`.
std::string positionDigits(int first, int last) {
  std::string digits;
  for (int k = first; k <= last; ++k) digits += static_cast<char>('0' + k % 10);
  return digits;
}

TEST_F(CardAnalysis, TrackThreeCodes015And005) {
  const std::string fields =
      "Bankleitzahl  : 67890123\n"
      "Kontonr.      : 5678901234\n"
      "gültig bis    : 45 23\n";
  EXPECT_EQ(analyse(";015" + positionDigits(5, 70) + "?"),
            "\n\nDie Analyse ergab :\nKartenart     : EC-Karte Spur 3\n" + fields);
  EXPECT_EQ(analyse(";005" + positionDigits(5, 70) + "?"),
            "\n\nDie Analyse ergab :\nKartenart     : Service-Karte Spur 3\n" + fields);
}

TEST_F(CardAnalysis, PositionsBeyondTheTrackReadAsBlanks) {
  EXPECT_EQ(analyse(";005123?"),
            "\n\nDie Analyse ergab :\nKartenart     : Service-Karte Spur 3\n"
            "Bankleitzahl  : 23?" +
                std::string(5, ' ') +
                "\n"
                "Kontonr.      : " +
                std::string(10, ' ') +
                "\n"
                "gültig bis    : " +
                std::string(5, ' ') + "\n");
}

TEST_F(CardAnalysis, CodesOutsideTheTableAreNotKnown) {
  for (const char* track : {";=12345678?", ";6731234567?", ";000123?", ";?"})
    EXPECT_EQ(analyse(track), "\nKartenformat nicht bekannt\n") << track;
}

TEST_F(CardAnalysis, TheCardCodeIsReadAsAtoiReadsIt) {
  const std::pair<const char*, int> cases[] = {{";672?", 672}, {";015?", 15}, {";15=?", 15},
                                               {";=12?", 0},   {";1=5?", 1},  {";??", 0}};
  for (const auto& [track, code] : cases) {
    (void)analyse(track);
    EXPECT_EQ(magcard::cardCode(), code) << track;
  }
  // Leading blanks and a sign only occur in the 7-bit set.
  useSet(7);
  for (const auto& [track, code] : {std::pair{"% 15?", 15}, std::pair{"%-15?", -15},
                                    std::pair{"%+7A?", 7}, std::pair{"%ABC?", 0}}) {
    captured(encoded(track));
    decode();
    EXPECT_EQ(magcard::cardCode(), code) << track;
  }
}

}  // namespace
