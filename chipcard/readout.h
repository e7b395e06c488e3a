#pragma once

#include <array>
#include <cstdint>

// Bit-level read-out of a synchronous 128-bit memory card in a contact unit on
// the first parallel port: supply, reset and clock come from the data
// register, the card's data bit back on status bit 7.
namespace chipcard {

inline constexpr std::uint16_t dataPort = 0x378;
inline constexpr std::uint16_t statusPort = 0x379;

// The card's bits in reverse order of reading: the first bit read is
// cardBits[127], the last cardBits[0].
extern std::array<std::int16_t, 128> cardBits;

// The only pacing of the protocol: a short busy wait between port writes.
void pause();

// Powers the card, holds reset over ten clock pulses and releases it, so that
// the card's address is its first bit.
void resetCard();

// The card's current bit, read before the clock pulse that moves it on.
[[nodiscard]] std::int16_t readBit();

// Fills cardBits and leaves the card unpowered.
void readCard();

}  // namespace chipcard
