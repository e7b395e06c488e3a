// The icon "AnAnt" as the program registers it: 64 x 64 pixels in the 16
// colours of the standard palette, kept as data so that every build has it,
// those without a desktop toolkit too. shell/anticon.cpp draws the same
// picture (its test sees that they agree) and its smooth sizes for icon themes.
#pragma once

#include "platform/gdi/image.h"

[[nodiscard]] gdi::Image antIconPixels();
