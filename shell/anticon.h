// The icon "AnAnt" drawn with Qt's painter: the picture the program registers
// (shell/anticonpixels.h keeps it as data) and its smooth sizes for desktop
// icon themes.
#pragma once

#include <QImage>

// The icon's picture: 64 x 64 pixels in the 16 colours of the standard palette.
[[nodiscard]] QImage antIconPicture();

// The same picture drawn smoothly at `side` x `side` pixels, with a
// transparent ground around it, as desktop icon themes want it.
[[nodiscard]] QImage antIconAtSize(int side);
