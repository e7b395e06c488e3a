#pragma once

#include <string>
#include <vector>

#include "magcard/decode/track_reading.h"

// Account numbers in shared output: all their digits but the last four are
// replaced by '*', in the track, in every field and in the bits that carry them.
namespace magcard::decode {

inline constexpr char maskCharacter = '*';

// For characters 1, 2, ... of the reading's text (index 0 is character 1):
// whether each belongs to an account number and is to be hidden. The account
// number is the one of a known layout, or else the primary account number of
// a financial track (";" digits "=" in the 5-bit set, "%B" digits "^" in the
// 7-bit set).
[[nodiscard]] std::vector<bool> hiddenCharacters(const TrackReading& reading);

// Characters `first` to `first + count - 1` (1-based) of the text, hidden ones
// masked, blanks past its end as the dialogue shows them.
[[nodiscard]] std::string shownCharacters(const TrackReading& reading,
                                          const std::vector<bool>& hidden, int first, int count);

// The bits as they passed the head, those of hidden characters masked.
[[nodiscard]] std::string shownBits(const std::vector<std::uint8_t>& bits,
                                    const TrackReading& reading, const std::vector<bool>& hidden);

}  // namespace magcard::decode
