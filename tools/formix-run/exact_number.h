// Numbers written as printf writes them with "%.17g" and "%d", byte for byte,
// without printf's format parsing and locale: the trace writes millions.
#pragma once

#include <cstdint>
#include <string>

// Room a number needs at `out`: what is written past its end is scratch.
inline constexpr int writtenNumberRoom = 48;

// Writes `value` at `out` and answers the end.
char* writeGeneral17(char* out, double value);
char* writeDecimal(char* out, std::int64_t value);

// The shortest text that reads back as `value`.
[[nodiscard]] std::string shortestText(double value);
