// A small font of our own for text drawn into pictures (a video's overlay):
// printable ASCII, 5 x 8 pixels a character with the last row for
// descenders, drawn at whole scales without smoothing, so that a picture
// keeps a handful of colours (a GIF holds 256).
#pragma once

#include <string_view>

namespace pixelfont {

inline constexpr int width = 5, height = 8;
// From one character to the next, at scale 1.
inline constexpr int advance = 6;

// Whether pixel (x, y) of character c is set; a character outside printable
// ASCII is drawn as '?'.
[[nodiscard]] bool isSet(char c, int x, int y);
// The width of `text` at scale 1, from its first pixel to its last.
[[nodiscard]] int widthOf(std::string_view text);

}  // namespace pixelfont
