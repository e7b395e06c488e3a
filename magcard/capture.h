#pragma once

#include <cstdint>

#include "magcard/one_based_array.h"

// Sampling of one swipe: the data bit at every falling edge of the reader's
// clock, until the user presses a key.
namespace magcard {

inline constexpr int captureCapacity = 3000;

extern OneBasedArray<std::uint8_t, captureCapacity> clockBits;  // always 0: taken at falling edges
extern OneBasedArray<std::uint8_t, captureCapacity> dataBits;
// One more than the number of stored samples: 1 means nothing was read.
extern std::int16_t sampleCount;

// The reader takes its supply from D0 to D3 of the data register.
void supplyOn();
void supplyOff();

// Clears the buffers and samples the status register until a key waits, then
// reads the rest of that input line. Falling edges beyond the capacity are not
// stored. Returns false when the input ended instead of giving the line.
[[nodiscard]] bool capture();

}  // namespace magcard
