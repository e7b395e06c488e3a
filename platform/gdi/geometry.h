#pragma once
// Points, sizes and rectangles of the stand-in layers. A rectangle excludes its
// right and bottom edges, as RECT does: (l, t, r, b) holds columns l .. r-1 and
// rows t .. b-1, and is empty when either range is.

#include <algorithm>

namespace gdi {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int width = 0;
  int height = 0;
  [[nodiscard]] constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const Size&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;   // excluded
  int bottom = 0;  // excluded

  [[nodiscard]] static constexpr Rect sized(int x, int y, int width, int height) {
    return Rect{x, y, x + width, y + height};
  }
  [[nodiscard]] static constexpr Rect sized(Point at, Size size) {
    return sized(at.x, at.y, size.width, size.height);
  }

  [[nodiscard]] constexpr int width() const { return right - left; }
  [[nodiscard]] constexpr int height() const { return bottom - top; }
  [[nodiscard]] constexpr Size size() const { return Size{width(), height()}; }
  [[nodiscard]] constexpr Point topLeft() const { return Point{left, top}; }
  [[nodiscard]] constexpr bool isEmpty() const { return right <= left || bottom <= top; }
  [[nodiscard]] constexpr bool contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  [[nodiscard]] constexpr bool contains(const Rect& other) const {
    return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
  }

  // The common part; the empty rectangle when there is none.
  [[nodiscard]] constexpr Rect operator&(const Rect& other) const {
    const Rect common{std::max(left, other.left), std::max(top, other.top),
                      std::min(right, other.right), std::min(bottom, other.bottom)};
    return common.isEmpty() ? Rect{} : common;
  }
  // The smallest rectangle around both; an empty one adds nothing.
  [[nodiscard]] constexpr Rect operator|(const Rect& other) const {
    if (isEmpty()) return other.isEmpty() ? Rect{} : other;
    if (other.isEmpty()) return *this;
    return Rect{std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
                std::max(bottom, other.bottom)};
  }
  constexpr Rect& operator&=(const Rect& other) { return *this = *this & other; }
  constexpr Rect& operator|=(const Rect& other) { return *this = *this | other; }

  [[nodiscard]] constexpr Rect translated(int dx, int dy) const {
    return Rect{left + dx, top + dy, right + dx, bottom + dy};
  }
  // Moves each edge by its own amount (positive: right or down).
  [[nodiscard]] constexpr Rect adjusted(int dLeft, int dTop, int dRight, int dBottom) const {
    return Rect{left + dLeft, top + dTop, right + dRight, bottom + dBottom};
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace gdi
