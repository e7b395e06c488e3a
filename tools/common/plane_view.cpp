/*
 * Turns a view of the plane into window pixels and checks the rounded rectangle, not the reals,
 * against the picture's size and the window's coordinates.
 */
#include "tools/common/plane_view.h"

#include <cmath>
#include <limits>

namespace {

constexpr double pixelsPerUnit = 800, hole = 300;
constexpr int mostSide = 4096;

int pixelOf(double coordinate) { return static_cast<int>(std::lround(coordinate * pixelsPerUnit)); }

}  // namespace

gdi::Rect PlaneView::pixels() const {
  // An x of -0.25 is 200 pixels left of the hole, at pixel 100.
  return gdi::Rect::sized(static_cast<int>(hole) + pixelOf(x), static_cast<int>(hole) + pixelOf(y),
                          pixelOf(width), pixelOf(height));
}

std::optional<PlaneView> checkedView(const PlaneView& view, std::string& why) {
  // Keeps the corner's conversion to int in range, and fails for NaN as well.
  const bool nearby = std::fabs(view.x) < 1000 && std::fabs(view.y) < 1000;
  const gdi::Rect area = nearby ? view.pixels() : gdi::Rect{};
  // Sizes are judged after rounding: a width of 0.0005 is 0.4 pixels, becomes 0 and is refused.
  if (area.width() < 1 || area.height() < 1 || area.width() > mostSide ||
      area.height() > mostSide) {
    why = "makes a picture of " + std::to_string(std::max(area.width(), 0)) + "x" +
          std::to_string(std::max(area.height(), 0)) +
          " pixels: each side from 1 to 4096 (800 pixels to a unit of the plane, W and H from "
          "0.00125 to 5.12)";
    return std::nullopt;
  }
  constexpr int least = std::numeric_limits<std::int16_t>::min(),
                most = std::numeric_limits<std::int16_t>::max();
  // An X of 41 would begin at pixel 33100, beyond 32767.
  if (area.left < least || area.top < least || area.right > most || area.bottom > most) {
    why = "lies beyond the window's coordinates: X and Y from -41 to 40";
    return std::nullopt;
  }
  return view;
}
