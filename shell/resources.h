// The program's resources: the menu "MDIMenu" and the icon "AnAnt".
#pragma once

#include <QImage>

inline constexpr const char* frameMenuName = "MDIMenu";
inline constexpr const char* antIconName = "AnAnt";

// Registers both under their names; registering again replaces them.
void registerFormixResources();

// The icon's picture: 64 x 64 pixels in the 16 colours of the standard palette.
[[nodiscard]] QImage antIconPicture();

// The same picture drawn smoothly at `side` x `side` pixels, with a
// transparent ground around it, as desktop icon themes want it.
[[nodiscard]] QImage antIconAtSize(int side);
