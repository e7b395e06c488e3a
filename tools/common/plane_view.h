// --view X,Y,W,H: the part of the plane a picture shows, in the colony's own
// coordinates (the hole at 0,0, the food within 0.4 of it; a trace's x and y),
// so that frames and videos can show any part, the food left of and above the
// hole too. The colony window maps the plane at 800 pixels to a unit with the
// hole at pixel (300, 300), whatever its size; a view is the rectangle of
// those pixels that it covers.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/geometry.h"

struct PlaneView {
  double x = 0, y = 0;           // the corner nearest the plane's negative axes
  double width = 0, height = 0;  // both above 0

  // The colony window's pixels it covers: from 300 + 800 x, rounded to the
  // nearest pixel, 800 w pixels wide, and likewise down.
  [[nodiscard]] gdi::Rect pixels() const;
};

// The view when its picture is 1 to 4096 pixels a side and lies in the
// window's 16-bit coordinates; nothing when it is not, with the reason.
[[nodiscard]] std::optional<PlaneView> checkedView(const PlaneView& view, std::string& why);
