#pragma once

#include "one_based_array.h"

#include <cstdint>

// Decoding of the captured data bits: sentinels, characters with their parity,
// and the track text.
namespace magcard {

extern OneBasedArray<std::uint8_t, 3000> charValues;  // value of character 1, 2, ...
extern std::int16_t startPosition;  // first bit of the start sentinel in dataBits; 0: none
extern std::int16_t endPosition;    // just after the end sentinel's last bit; 0: none
extern std::int16_t parityErrors;
extern std::int16_t charCount;      // decoded characters, both sentinels included
extern OneBasedArray<char, 1000> trackText;  // character i of the track; blanks beyond

// Finds the start sentinel at any bit, then the end sentinel on the character
// grid that the start sentinel fixes.
void findSentinels();

// Decodes the characters from the start sentinel to the end sentinel and
// counts those with a wrong parity. Precondition: startPosition >= 1.
void decodeCharacters();

// Turns charValues into trackText, up to the first '?' or charCount characters
// (at least one).
void makeText();

// The character value of the window at dataBits[p], and whether its parity is
// wrong, as decodeCharacters reads them (bits past the buffer read as 0).
[[nodiscard]] int characterValueAt(int p);
[[nodiscard]] bool parityErrorAt(int p);

}  // namespace magcard
