#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

std::vector<ColourSpan> CaptureSpans(HDC dc, const RECT& box, POINT origin, COLORREF background) {
  std::vector<ColourSpan> spans;
  if (!dc) return spans;
  const gdi::Image& image = dc->surface().image;
  const gdi::Rect area = dc->toDevice(gdi::toRect(box)) & image.rect();
  const gdi::Point centre = dc->toDevice(origin.x, origin.y);
  const gdi::Pixel plain = gdi::toPixel(background);
  for (int y = area.top; y < area.bottom; ++y) {
    const gdi::Pixel* row = image.row(y);
    for (int x = area.left; x < area.right;) {
      const gdi::Pixel colour = row[x];
      int end = x + 1;
      while (end < area.right && row[end] == colour) ++end;
      if (colour != plain)
        spans.push_back({y - centre.y, x - centre.x, end - centre.x, gdi::toColour(colour)});
      x = end;
    }
  }
  return spans;
}

BOOL PaintSpans(HDC dc, POINT origin, const std::vector<ColourSpan>& spans) {
  if (!dc) return FALSE;
  gdi::SpanWriter out(*dc);
  out.spans(dc->toDevice(origin.x, origin.y), spans);
  return TRUE;
}
