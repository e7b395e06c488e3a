#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

std::vector<ColourSpan> CaptureSpans(HDC dc, const RECT& box, POINT origin, COLORREF background) {
  std::vector<ColourSpan> spans;
  if (!dc) return spans;
  const QImage& image = dc->surface().image;
  const QRect area = gdi::toQRect(box) & image.rect();
  const QRgb plain = gdi::toQRgb(background);
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = area.left(); x <= area.right();) {
      const QRgb colour = row[x] | 0xFF000000u;
      int end = x + 1;
      while (end <= area.right() && (row[end] | 0xFF000000u) == colour) ++end;
      if (colour != plain)
        spans.push_back({y - origin.y, x - origin.x, end - origin.x, gdi::fromQRgb(colour)});
      x = end;
    }
  }
  return spans;
}

BOOL PaintSpans(HDC dc, POINT origin, const std::vector<ColourSpan>& spans) {
  if (!dc) return FALSE;
  gdi::SpanWriter out(*dc);
  out.spans(QPoint(origin.x, origin.y), spans);
  return TRUE;
}
