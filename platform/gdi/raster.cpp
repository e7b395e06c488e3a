#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace gdi {

namespace {

// A figure painted again is hundreds of runs of one to eight pixels, most of
// them of one to four: stores that may overlap fill such a run without a loop,
// whose varying length the processor would mispredict at nearly every run.
// Longer runs are rows of boxes; white, the background of every paint pass, is
// one byte repeated, which memset fills fastest.
inline void fillRun(Pixel* from, Pixel* to, Pixel colour) {
  const std::ptrdiff_t length = to - from;
  if (length <= 4) {
    from[0] = colour;
    from[std::min<std::ptrdiff_t>(1, length - 1)] = colour;
    from[std::min<std::ptrdiff_t>(2, length - 1)] = colour;
    from[length - 1] = colour;
  } else if (length <= 8) {
    const Pixel four[4] = {colour, colour, colour, colour};
    std::memcpy(from, four, sizeof four);
    std::memcpy(to - 4, four, sizeof four);
  } else if (colour == whitePixel) {
    std::memset(from, 0xFF, static_cast<std::size_t>(length) * sizeof(Pixel));
  } else {
    std::fill(from, to, colour);
  }
}

}  // namespace

SpanWriter::SpanWriter(DeviceContext& dc)
    : surface_(dc.surface()), rects_(dc.drawableRects()), image_(surface_.image) {
  for (const Rect& r : rects_) bounds_ |= r;
}

SpanWriter::~SpanWriter() {
  if (changed_.left > changed_.right) return;
  surface_.notifyChanged(
      Rect{changed_.left, changed_.top, changed_.right + 1, changed_.bottom + 1});
}

void SpanWriter::changed(int top, int bottom, int left, int right) {
  changed_.left = std::min(changed_.left, left);
  changed_.right = std::max(changed_.right, right);
  changed_.top = std::min(changed_.top, top);
  changed_.bottom = std::max(changed_.bottom, bottom);
}

inline SpanWriter::Columns SpanWriter::fill(const Rect& r, int y, int x0, int x1, Pixel colour) {
  const int from = std::max(x0, r.left);
  const int to = std::min(x1, r.right);
  if (from >= to) return {from, to};
  // A uniform image of this very colour needs no write and stays untouched.
  if (!image_.isUniform() || image_.uniformColour() != colour) {
    Pixel* row = image_.row(y);
    fillRun(row + from, row + to, colour);
  }
  return {from, to};
}

void SpanWriter::span(int y, int x0, int x1, Pixel colour) {
  if (x0 >= x1) return;
  for (const Rect& r : rects_) {
    if (y < r.top || y >= r.bottom) continue;
    const Columns painted = fill(r, y, x0, x1, colour);
    if (painted.from < painted.to) changed(y, y, painted.from, painted.to - 1);
  }
}

bool SpanWriter::fillWhole(const Rect& box, Pixel colour) {
  const Rect all = image_.rect();
  if (rects_.size() != 1 || rects_.front() != all || !box.contains(all)) return false;
  image_.fill(colour);
  changed(all.top, all.bottom - 1, all.left, all.right - 1);
  return true;
}

void SpanWriter::spans(Point origin, const std::vector<ColourSpan>& runs) {
  // Runs come top to bottom and never overlap, nor do the rectangles: each
  // rectangle visits only its own rows, and the order of the writes is free.
  // The bounds of what changed stay in locals while the runs are painted:
  // hundreds of runs of a few pixels each.
  for (const Rect& r : rects_) {
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    const auto first = std::lower_bound(runs.begin(), runs.end(), r.top - origin.y,
                                        [](const ColourSpan& run, int dy) { return run.dy < dy; });
    for (auto at = first; at != runs.end() && origin.y + at->dy < r.bottom; ++at) {
      const int y = origin.y + at->dy;
      const Columns painted = fill(r, y, origin.x + at->x0, origin.x + at->x1, toPixel(at->colour));
      if (painted.from >= painted.to) continue;
      top = std::min(top, y);
      bottom = y;
      left = std::min(left, painted.from);
      right = std::max(right, painted.to - 1);
    }
    if (left <= right) changed(top, bottom, left, right);
  }
}

namespace {

void stamp(SpanWriter& out, int x, int y, int width, Pixel colour) {
  if (width == 1) {
    out.span(y, x, x + 1, colour);
    return;
  }
  const int offset = (width - 1) / 2;
  for (int row = y - offset; row < y - offset + width; ++row)
    out.span(row, x - offset, x - offset + width, colour);
}

// Columns of row y inside the ellipse inscribed in box, as a closed range.
// A pixel belongs to the ellipse when its centre does:
// (2x + 1 - (l + r))^2 * H^2 + (2y + 1 - (t + b))^2 * W^2 <= W^2 * H^2.
std::optional<std::pair<int, int>> ellipseRow(const Rect& box, int y) {
  const std::int64_t w = box.width();
  const std::int64_t h = box.height();
  if (w <= 0 || h <= 0 || y < box.top || y >= box.bottom) return std::nullopt;
  const std::int64_t sumX = std::int64_t{box.left} + box.right;
  const std::int64_t dy = 2 * std::int64_t{y} + 1 - (std::int64_t{box.top} + box.bottom);
  const std::int64_t room = w * w * h * h - dy * dy * w * w;
  if (room < 0) return std::nullopt;
  auto fits = [&](std::int64_t d) { return d * d * h * h <= room; };
  auto d =
      static_cast<std::int64_t>(std::sqrt(static_cast<double>(room) / static_cast<double>(h * h)));
  while (fits(d + 1)) ++d;
  while (d > 0 && !fits(d)) --d;
  // d = 2x + 1 - sumX has the parity of sumX + 1.
  if (((d + sumX + 1) & 1) != 0) --d;
  if (d < 0) return std::nullopt;
  return std::pair{static_cast<int>((sumX - 1 - d) / 2), static_cast<int>((sumX - 1 + d) / 2)};
}

std::optional<std::pair<int, int>> rectangleRow(const Rect& box, int y) {
  if (box.isEmpty() || y < box.top || y >= box.bottom) return std::nullopt;
  return std::pair{box.left, box.right - 1};
}

template <class RowOf>
void drawFigure(SpanWriter& out, const Rect& box, const FigureColours& colours, RowOf rowOf) {
  const int inset = colours.pen ? colours.penWidth : 0;
  const Rect inner = box.adjusted(inset, inset, -inset, -inset);
  const int top = std::max(box.top, out.bounds().top);
  const int bottom = std::min(box.bottom, out.bounds().bottom);
  for (int y = top; y < bottom; ++y) {
    const auto outer = rowOf(box, y);
    if (!outer) continue;
    const auto [x0, x1] = *outer;
    const auto in = inset > 0 ? rowOf(inner, y) : outer;
    if (!in) {
      if (colours.pen) out.span(y, x0, x1 + 1, *colours.pen);
      continue;
    }
    const auto [i0, i1] = *in;
    if (colours.pen) {
      out.span(y, x0, i0, *colours.pen);
      out.span(y, i1 + 1, x1 + 1, *colours.pen);
    }
    if (colours.brush) out.span(y, i0, i1 + 1, *colours.brush);
  }
}

}  // namespace

void drawLine(SpanWriter& out, Point from, Point to, const Pen& pen) {
  if (pen.isNull()) return;
  const Pixel colour = toPixel(pen.colour);
  int x = from.x;
  int y = from.y;
  const int dx = std::abs(to.x - x);
  const int dy = -std::abs(to.y - y);
  const int stepX = x < to.x ? 1 : -1;
  const int stepY = y < to.y ? 1 : -1;
  int error = dx + dy;
  while (x != to.x || y != to.y) {
    stamp(out, x, y, pen.width, colour);
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
}

void drawRectangle(SpanWriter& out, const Rect& box, const FigureColours& colours) {
  drawFigure(out, box, colours, rectangleRow);
}

void drawEllipse(SpanWriter& out, const Rect& box, const FigureColours& colours) {
  drawFigure(out, box, colours, ellipseRow);
}

}  // namespace gdi
