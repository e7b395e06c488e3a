#pragma once

#include <string>
#include <vector>

#include "magcard/offline_decoding/track_reading.h"

// What a card holds about its holder, hidden in shared output: all digits of
// an account number but the last four, the holder's name and the
// discretionary data of a financial track (where the card verification
// values are) become '*', in the track, in every field and in the bits that
// carry them; and so does the longitudinal check character, from which the
// exclusive or of the hidden characters could be worked out again.
namespace magcard::decode {

inline constexpr char maskCharacter = '*';

// For characters 1, 2, ... of the reading's text (index 0 is character 1):
// whether each is to be hidden. The account number is the one of a known
// layout, or else the primary account number of a financial track (";"
// digits "=" in the 5-bit set, "%B" digits "^" in the 7-bit set); the name
// and the discretionary data those of a financial track (financial_track.h).
[[nodiscard]] std::vector<bool> hiddenCharacters(const TrackReading& reading);

// Whether anything is hidden, and so also the check character.
[[nodiscard]] bool hidesAny(const std::vector<bool>& hidden);

// Characters `first` to `first + count - 1` (1-based) of the text, hidden ones
// masked, blanks past its end as the dialogue shows them.
[[nodiscard]] std::string shownCharacters(const TrackReading& reading,
                                          const std::vector<bool>& hidden, int first, int count);

// The bits as they passed the head, those of hidden characters and then of
// the check character masked.
[[nodiscard]] std::string shownBits(const std::vector<std::uint8_t>& bits,
                                    const TrackReading& reading, const std::vector<bool>& hidden);

}  // namespace magcard::decode
