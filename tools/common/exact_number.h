// Numbers written as printf writes them with "%.17g" and "%d", byte for byte,
// without printf's format parsing and locale: the trace writes millions.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Room a number needs at `out`: what is written past its end is scratch.
inline constexpr int writtenNumberRoom = 48;

// Writes `value` at `out` and answers the end.
char* writeGeneral17(char* out, double value);
char* writeDecimal(char* out, std::int64_t value);

// The shortest text that reads back as `value`.
[[nodiscard]] std::string shortestText(double value);

// The shortest text of `value` in scientific form ("1.25e-02"), as std::to_chars writes it.
std::to_chars_result writeShortestScientific(char* first, char* last, double value);

// A real as std::from_chars reads it in the general format.
std::from_chars_result readGeneral(const char* first, const char* last, double& value);
