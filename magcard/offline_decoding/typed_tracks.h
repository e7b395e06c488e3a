#pragma once

#include <string_view>
#include <vector>

#include "magcard/offline_decoding/swipe_report.h"

// What a keyboard-wedge reader types for one swipe: the tracks it read, each
// from its start sentinel to its end sentinel ("%B...?" for track 1, then
// ";...?" for tracks 2 and 3), and Enter.
namespace magcard::decode {

// The tracks of one typed line, in their order; a track the reader could not
// read ("%E?", ";E?"), one cut short or with a character outside its set
// carries its failure. A line with no start sentinel gives one entry of
// number 0 with its failure; an empty line gives none.
[[nodiscard]] std::vector<TypedTrack> typedTracks(std::string_view line);

}  // namespace magcard::decode
