#pragma once
// Scan conversion of the GDI figures into clipped horizontal spans.

#include <climits>
#include <vector>

#include "platform/gdi/objects.h"

namespace gdi {

// Writes spans into a context's surface, limited to its drawable rectangles, and
// tells the surface once, at the end, which pixels may have changed.
class SpanWriter {
 public:
  explicit SpanWriter(DeviceContext& dc);
  ~SpanWriter();
  SpanWriter(const SpanWriter&) = delete;
  SpanWriter& operator=(const SpanWriter&) = delete;

  // Paints columns x0 .. x1-1 of row y.
  void span(int y, int x0, int x1, Pixel colour);
  // When `box` covers the whole image and nothing clips it, makes the image
  // uniform in `colour` and answers true; otherwise does nothing.
  [[nodiscard]] bool fillWhole(const Rect& box, Pixel colour);
  // Paints runs around an origin, as many calls of span would: the figures
  // painted again, hundreds of short runs each, given top to bottom.
  void spans(Point origin, const std::vector<ColourSpan>& runs);
  // The union of the rectangles that can change; rows outside it need no work.
  [[nodiscard]] const Rect& bounds() const { return bounds_; }

 private:
  // The changed pixels' bounds, inclusive.
  struct Changed {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  };
  // Columns from .. to-1 of a row.
  struct Columns {
    int from, to;
  };
  // Paints columns x0 .. x1-1 of row y as far as they lie in `r`, a drawable
  // rectangle that holds the row, and answers the columns painted (none:
  // from >= to). The one clipped fill of span and spans.
  Columns fill(const Rect& r, int y, int x0, int x1, Pixel colour);
  void changed(int top, int bottom, int left, int right);

  Surface& surface_;
  const std::vector<Rect>& rects_;
  Image& image_;
  Rect bounds_;
  Changed changed_;
};

// The path of a line without its end point; a pen wider than one pixel stamps a
// square at every point.
void drawLine(SpanWriter& out, Point from, Point to, const Pen& pen);

// A box figure: the outer `penWidth` pixels in the pen colour, the inside in the
// brush colour; a null colour leaves that part untouched.
struct FigureColours {
  const Pixel* pen;
  const Pixel* brush;
  int penWidth;
};
void drawRectangle(SpanWriter& out, const Rect& box, const FigureColours& colours);
void drawEllipse(SpanWriter& out, const Rect& box, const FigureColours& colours);

}  // namespace gdi
