#pragma once

#include <cstdint>

// The port and the character set, taken from the command line at start.
namespace magcard {

extern std::uint16_t dataPort;      // outputs: the reader's supply
extern std::uint16_t statusPort;    // inputs: bit 7 data, bit 6 clock
extern std::uint8_t bitsPerChar;    // parity bit included: 5 or 7
extern std::uint8_t asciiBase;      // added to a character's value to give its text character
extern std::uint8_t startSentinel;  // sentinel values as the search computes them
extern std::uint8_t endSentinel;

// Sets the defaults (port 378h/379h, 5-bit set, no decoded characters), then,
// when there are one or two words, applies each in order: l1, l2, lh choose
// the port, c5, c7 the character set, each all lower or all upper case. Other
// words, and all words when there are none or more than two, are ignored.
void configure(int argc, const char* const* argv);

}  // namespace magcard
