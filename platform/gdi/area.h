#pragma once
// A set of pixels kept as disjoint rectangles in y-x bands: the value behind
// regions, clip areas and the update areas of windows.
//
// The rectangles come top to bottom, left to right. Those of one band share
// their top and bottom; rectangles of a band never touch (they would be one),
// and a band never continues one above it with the same columns (they would be
// one band). So a set of pixels has exactly one such list: a rectangle is one
// rectangle, and two areas are equal when their lists are.

#include <cstddef>
#include <vector>

#include "platform/gdi/geometry.h"

namespace gdi {

class Area {
 public:
  Area() = default;
  // The pixels of `rect`; none when it is empty.
  explicit Area(const Rect& rect);

  [[nodiscard]] bool isEmpty() const { return rects_.empty(); }
  [[nodiscard]] std::size_t rectCount() const { return rects_.size(); }
  [[nodiscard]] const std::vector<Rect>& rects() const { return rects_; }
  [[nodiscard]] std::vector<Rect>::const_iterator begin() const { return rects_.begin(); }
  [[nodiscard]] std::vector<Rect>::const_iterator end() const { return rects_.end(); }
  // The smallest rectangle around every pixel; empty for the empty area.
  [[nodiscard]] const Rect& boundingRect() const { return bounds_; }

  [[nodiscard]] Area operator|(const Area& other) const;
  [[nodiscard]] Area operator&(const Area& other) const;
  [[nodiscard]] Area operator-(const Area& other) const;
  [[nodiscard]] Area operator^(const Area& other) const;
  [[nodiscard]] Area operator|(const Rect& rect) const { return *this | Area(rect); }
  [[nodiscard]] Area operator&(const Rect& rect) const;
  [[nodiscard]] Area operator-(const Rect& rect) const { return *this - Area(rect); }
  Area& operator|=(const Area& other) { return *this = *this | other; }
  Area& operator|=(const Rect& rect) { return *this = *this | rect; }
  Area& operator&=(const Rect& rect) { return *this = *this & rect; }
  Area& operator-=(const Rect& rect) { return *this = *this - rect; }

  bool operator==(const Area& other) const { return rects_ == other.rects_; }

 private:
  // Whether a pixel inside a (or not) and inside b (or not) is in the result.
  using Keep = bool (*)(bool inA, bool inB);
  [[nodiscard]] static Area combine(const Area& a, const Area& b, Keep keep);

  std::vector<Rect> rects_;
  Rect bounds_;
};

}  // namespace gdi
