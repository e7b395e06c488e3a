// Reading the timer period typed into the period dialog.
#pragma once

#include <cstdint>

// Reads a decimal integer as "%d" does (blanks, an optional sign, digits; it
// stops at the first other character) into a 16-bit value. Text that does not
// begin with a number answers `current`. Numbers beyond 16 bits keep their low
// 16 bits, so every count from 0 to 65535 reaches the timer as typed.
[[nodiscard]] std::int16_t scanPeriod(const char* text, std::int16_t current);
