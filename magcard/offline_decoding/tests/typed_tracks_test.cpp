// The tracks of a line that a keyboard-wedge reader types.

#include "magcard/offline_decoding/typed_tracks.h"

#include <gtest/gtest.h>

namespace {

using namespace magcard::decode;

struct Expected {
  int number;
  std::string text;
  std::string failure;
};

TEST(TypedTracks, FindsEveryTrackOfALine) {
  const std::pair<std::string, std::vector<Expected>> cases[] = {
      {"%B4000123412341234^DOE/J^2912101?;4000123412341234=2912101?",
       {{1, "%B4000123412341234^DOE/J^2912101?", ""}, {2, ";4000123412341234=2912101?", ""}}},
      // Three tracks, with blanks and a carriage return between them.
      {"%ABC? ;123? ;456?\r", {{1, "%ABC?", ""}, {2, ";123?", ""}, {3, ";456?", ""}}},
      // A track the reader could not read, and one cut short.
      {"%E?;123",
       {{1, "%E?", "the reader could not read the track"}, {2, ";123", "no end sentinel"}}},
      {";12a?", {{2, ";12a?", "character 'a' is not in the 5-bit character set"}}},
      {"%b?", {{1, "%b?", "character 'b' is not in the 7-bit character set"}}},
      {"hello", {{0, "hello", "no track: no start sentinel ('%' or ';')"}}},
      {"", {}},
      {" \r", {}},
  };
  for (const auto& [line, expected] : cases) {
    const auto tracks = typedTracks(line);
    ASSERT_EQ(tracks.size(), expected.size()) << line;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
      EXPECT_EQ(tracks[i].number, expected[i].number) << line;
      EXPECT_EQ(tracks[i].text, expected[i].text) << line;
      EXPECT_EQ(tracks[i].failure, expected[i].failure) << line;
    }
  }
}

}  // namespace
