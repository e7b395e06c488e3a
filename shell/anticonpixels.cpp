/*
 * Turns a picture kept as text into an image. Each character of the rows is a digit that picks a
 * colour from the palette: antIconPixels walks the 64 rows from top to bottom, digit gives the
 * index, and the palette entry is stored as the pixel. The tables are constant and nothing is kept
 * between calls, so each call gives an equal picture of its own. Nothing checks the tables while
 * the code runs, so an edit has to keep them in shape: 64 rows of 64 digits, and 16 colours in the
 * order that the digits rely on.
 */
#include "shell/anticonpixels.h"

#include <array>

namespace {

// The 16 colours of the standard palette, as pixels.
constexpr std::array<gdi::Pixel, 16> palette{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

// One hexadecimal digit per pixel, the index of its colour in the palette.
constexpr std::array<const char*, 64> rows{
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
    "fffffffffffffffffffff0fffffff00000fffffff00fffffffffffffffffffff",
    "ffffffffffffffffffffff00ffff0aaaaa0fffff0fffffffffffffffffffffff",
    "ffffffffffffffffffffffff0ff0aaaaaaa0fff0ffffffffffffffffffffffff",
    "fffffffffffffffffffffffff0b0aaaaaaa0bb0fffffffffffffffffffffffff",
    "fffffffffffff00fffffffbbbb00aaaaaaa0b0bbbbffffff00ffffffffffffff",
    "fffffffffffff00ffffbbbbbbb0b0aaaaa0b0bbbbbbbbfff00ffffffffffffff",
    "ffffffffffffff00fbbbbbbbbbb0b00000b0bbbbbbbbbbb00fffffffffffffff",
    "ffffffffffffff000bbbbbbbbb330333333033bbbbbbbb000fffffffffffffff",
    "fffffffffffffbb00bbbbb33333300000003333333bbbb00bbbfffffffffffff",
    "ffffffffffffbbbb00bb333333330000000333333333b00bbbbbffffffffffff",
    "fffffffffffbbbbb0033333333300000000033333333300bbbbbbfffffffffff",
    "ffffffffffbbbbbb30033333330000000000033333330033bbbbbbffffffffff",
    "fffffffffbbbbbb3300033333300000000000333333000333bbbbbbfffffffff",
    "ffffffffbbbbb33333003333330000000000033333300333333bbbbbffffffff",
    "fffffffbbbbb3333333003333300000000000333330033333333bbbbbfffffff",
    "ffffffbbbbb333333330003333000000000003333000333333333bbbbbffffff",
    "fffffbbbbb33333333330003333000000000333300033333333333bbbbbfffff",
    "fffffbbbbb33333333333000333300000003333000333333333333bbbbbfffff",
    "ffffbbbbb3333333333333000333300000333300033333333333333bbbbbffff",
    "ffffbbbb333333333333333300033300033300033333333333333333bbbbffff",
    "fffbbbbb333333333333333330003000003000333333333333333333bbbbbfff",
    "fffbbbb33333333333333333330000000000033333333333333333333bbbbfff",
    "fffbbbb33333333333333333333000000000333333333333333333333bbbbfff",
    "ffbbbb3000333333333333333330000000003333333333333333300033bbbbff",
    "ffbbbb3000000333333333333330000000003333333333333300000033bbbbff",
    "ffbbbb3333000000333333333330000000003333333333300000033333bbbbff",
    "fbbbbb3333333000000000003330000000003330000000000033333333bbbbbf",
    "fbbbb333333333330000000000000000000000000000000333333333333bbbbf",
    "fbbbb333333333333333333000000000000000003333333333333333333bbbbf",
    "fbbbb333333333333333333333300000000033333333333333333333333bbbbf",
    "fbbbb333333333333333333333330000000333333333333333333333333bbbbf",
    "fbbbb333333333333333333333330000000333333333333333333333333bbbbf",
    "fbbbb333333333333333333333300000000033333333333333333333333bbbbf",
    "fbbbb333333333333333333330000000000000333333333333333333333bbbbf",
    "fbbbb333333333333333333300000000000000033333333333333333333bbbbf",
    "fbbbb333333333333333330000000000000000000333333333333333333bbbbf",
    "fbbbbb3333333333333330003000000000000030003333333333333333bbbbbf",
    "ffbbbb3333333333333000030000000000000003000033333333333333bbbbff",
    "ffbbbb3333333333330003330000880000000003330003333333333333bbbbff",
    "ffbbbb3333333333330033330008888000000003333003333333333333bbbbff",
    "fffbbbb33333333330033330000888800000000033330033333333333bbbbfff",
    "fffbbbb33333333300033330000888800000000033330003333333333bbbbfff",
    "fffbbbbb333333330033333000008800000000003333300333333333bbbbbfff",
    "ffffbbbb333333300033333000000000000000003333300033333333bbbbffff",
    "ffffbbbbb3333330033333300000000000000000333333003333333bbbbbffff",
    "fffffbbbbb33330033333330000000000000000033333330033333bbbbbfffff",
    "fffffbbbbb33300033333330000000000000000033333330003333bbbbbfffff",
    "ffffffbbbbb330033333333300000000000000033333333300333bbbbbffffff",
    "fffffffbbbbb0003333333330000000000000003333333330003bbbbbfffffff",
    "ffffffffbbbb003333333333000000000000000333333333300bbbbbffffffff",
    "fffffffffbb00bb3333333333000000000000033333333333b00bbbfffffffff",
    "ffffffffffb00bbb33333333330000000000033333333333bb00bbffffffffff",
    "fffffffffffbbbbbbb3333333300000000000333333333bbbbbbbfffffffffff",
    "ffffffffffffbbbbbbbb333333300000000033333333bbbbbbbbffffffffffff",
    "fffffffffffffbbbbbbbbb33333330000033333333bbbbbbbbbfffffffffffff",
    "fffffffffffffffbbbbbbbbbbb333333333333bbbbbbbbbbbfffffffffffffff",
    "fffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbfffffffffffffffff",
    "fffffffffffffffffffbbbbbbbbbbbbbbbbbbbbbbbbbbfffffffffffffffffff",
    "ffffffffffffffffffffffbbbbbbbbbbbbbbbbbbbbffffffffffffffffffffff",
    "ffffffffffffffffffffffffffbbbbbbbbbbbbffffffffffffffffffffffffff",
    "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
};

// Relies on the order of ASCII, where the decimal digits come before the letters and a to f follow
// one another: '7' gives 7, 'b' gives 98 - 97 + 10 = 11. Only 0 to 9 and lower-case a to f may be
// passed. A capital 'A' would give 65 - '0' = 17 only if it counted as a digit; as a letter it
// gives 65 - 97 + 10 = -22, which turns into a huge index in the caller's cast.
int digit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

}  // namespace

// Builds the picture anew at each call, 64 x 64 = 4096 lookups, so a caller that needs it often
// does better to keep the result.
gdi::Image antIconPixels() {
  // The white is only a starting value; the loops below write every pixel.
  gdi::Image picture(gdi::Size{64, 64}, gdi::whitePixel);
  for (int y = 0; y < 64; ++y) {
    gdi::Pixel* row = picture.row(y);
    // The array type fixes the number of rows at 64, but a missing row would be a null pointer
    // here, and one with fewer than 64 digits would be read past its end.
    const char* digits = rows[static_cast<std::size_t>(y)];
    // The string's closing null is not reached, as x stops at 63. The digit 'f' gives index 15,
    // the last of the palette.
    for (int x = 0; x < 64; ++x) row[x] = palette[static_cast<std::size_t>(digit(digits[x]))];
  }
  return picture;
}
