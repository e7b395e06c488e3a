// Reals written and read as std::to_chars and std::from_chars write and read
// them, through the C library's printf and strtod, which round exactly: for a
// C++ library without their floating-point forms (the web build's). The
// results are those of the standard functions, text and values alike.
#pragma once

#include <charconv>

// The shortest text that reads back as `value`: fixed or scientific, whichever
// is shorter, fixed on a tie, as std::to_chars(first, last, value).
std::to_chars_result printfShortest(char* first, char* last, double value);

// As std::to_chars(first, last, value, std::chars_format::scientific).
std::to_chars_result printfShortestScientific(char* first, char* last, double value);

// As std::to_chars(first, last, value, std::chars_format::general, 17).
std::to_chars_result printfGeneral17(char* first, char* last, double value);

// As std::from_chars(first, last, value, std::chars_format::general): an
// optional minus, digits with an optional point, an optional exponent; or
// inf, infinity, nan. Out of range (too large, or too small to tell from
// zero) leaves `value` as it was.
std::from_chars_result scanGeneral(const char* first, const char* last, double& value);
