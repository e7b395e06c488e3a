#include "platform/gdi/gdi.h"

#include <array>
#include <cstring>
#include <memory>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"

using gdi::Bitmap;
using gdi::Brush;
using gdi::DeviceContext;
using gdi::Object;
using gdi::Pen;
using gdi::Region;

namespace {

// Coordinates beyond the 16-bit range cannot come from the program; a bitmap of
// that size is refused rather than allocated.
constexpr int maxBitmapSide = 32767;

Bitmap& stockBitmap() {
  static Bitmap bitmap(gdi::Size{1, 1}, gdi::blackPixel, true);
  return bitmap;
}

int regionKind(const gdi::Area& area) {
  if (area.isEmpty()) return NULLREGION;
  return area.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

gdi::Rect normalisedBox(int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  return gdi::Rect{left, top, right, bottom};
}

BOOL drawBoxFigure(HDC dc, int left, int top, int right, int bottom, bool ellipse) {
  if (!dc) return FALSE;
  const gdi::Rect box = dc->toDevice(normalisedBox(left, top, right, bottom));
  const gdi::Pixel pen = gdi::toPixel(dc->pen().colour);
  const gdi::Pixel brush = gdi::toPixel(dc->brush().colour);
  const gdi::FigureColours colours{dc->pen().isNull() ? nullptr : &pen,
                                   dc->brush().hollow ? nullptr : &brush, dc->pen().width};
  gdi::SpanWriter out(*dc);
  if (ellipse)
    gdi::drawEllipse(out, box, colours);
  else
    gdi::drawRectangle(out, box, colours);
  return TRUE;
}

}  // namespace

HGDIOBJ GetStockObject(int index) {
  static std::array<std::unique_ptr<Object>, 9> stock = [] {
    std::array<std::unique_ptr<Object>, 9> objects;
    objects[WHITE_BRUSH] = std::make_unique<Brush>(RGB(255, 255, 255), false, true);
    objects[LTGRAY_BRUSH] = std::make_unique<Brush>(RGB(192, 192, 192), false, true);
    objects[GRAY_BRUSH] = std::make_unique<Brush>(RGB(128, 128, 128), false, true);
    objects[DKGRAY_BRUSH] = std::make_unique<Brush>(RGB(64, 64, 64), false, true);
    objects[BLACK_BRUSH] = std::make_unique<Brush>(RGB(0, 0, 0), false, true);
    objects[NULL_BRUSH] = std::make_unique<Brush>(RGB(0, 0, 0), true, true);
    objects[WHITE_PEN] = std::make_unique<Pen>(PS_SOLID, 1, RGB(255, 255, 255), true);
    objects[BLACK_PEN] = std::make_unique<Pen>(PS_SOLID, 1, RGB(0, 0, 0), true);
    objects[NULL_PEN] = std::make_unique<Pen>(PS_NULL, 1, RGB(0, 0, 0), true);
    return objects;
  }();
  if (index < 0 || index >= static_cast<int>(stock.size())) return nullptr;
  return stock[static_cast<std::size_t>(index)].get();
}

HPEN CreatePen(int style, int width, COLORREF colour) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
  return new Pen(style, width, colour);
}

HBRUSH CreateSolidBrush(COLORREF colour) { return new Brush(colour, false); }

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!dc || width < 0 || height < 0 || width > maxBitmapSide || height > maxBitmapSide)
    return nullptr;
  auto* bitmap = new Bitmap(gdi::Size{width, height}, gdi::blackPixel);
  if (width > 0 && height > 0 && bitmap->surface.image.isNull()) {  // out of memory
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

BOOL DeleteObject(HGDIOBJ object) {
  if (!object) return FALSE;
  if (object->isStock()) return TRUE;
  if (object->isSelected()) return FALSE;
  delete object;
  return TRUE;
}

HDC CreateCompatibleDC(HDC) { return new DeviceContext(&stockBitmap()); }

BOOL DeleteDC(HDC dc) {
  if (!dc) return FALSE;
  delete dc;
  return TRUE;
}

HPEN SelectObject(HDC dc, HPEN pen) { return dc && pen ? dc->select(pen) : nullptr; }

HBRUSH SelectObject(HDC dc, HBRUSH brush) { return dc && brush ? dc->select(brush) : nullptr; }

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  if (!dc || !bitmap || !dc->isMemory()) return nullptr;
  return dc->select(bitmap);
}

int SelectObject(HDC dc, HRGN region) { return SelectClipRgn(dc, region); }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  if (!object) return nullptr;
  switch (object->kind()) {
    case Object::Kind::pen: return SelectObject(dc, static_cast<HPEN>(object));
    case Object::Kind::brush: return SelectObject(dc, static_cast<HBRUSH>(object));
    case Object::Kind::bitmap: return SelectObject(dc, static_cast<HBITMAP>(object));
    case Object::Kind::region:
      // The classic call answers the region kind here; it is no object handle.
      SelectClipRgn(dc, static_cast<HRGN>(object));
      return nullptr;
  }
  return nullptr;
}

int SelectClipRgn(HDC dc, HRGN region) {
  if (!dc) return ERROR;
  gdi::SetClipArea(dc, region ? &region->area : nullptr);
  return region ? regionKind(region->area) : SIMPLEREGION;
}

int GetClipBox(HDC dc, LPRECT box) {
  if (!dc || !box) return ERROR;
  const gdi::Rect bounds = dc->surface().image.rect();
  const gdi::Area visible = dc->clip() ? (*dc->clip() & bounds) : gdi::Area(bounds);
  *box = gdi::toRECT(visible.boundingRect().translated(dc->windowOrigin.x, dc->windowOrigin.y));
  return regionKind(visible);
}

DWORD SetWindowOrg(HDC dc, int x, int y) {
  if (!dc) return 0;
  const gdi::Point old = dc->windowOrigin;
  dc->windowOrigin = gdi::Point{x, y};
  return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

DWORD MoveTo(HDC dc, int x, int y) {
  if (!dc) return 0;
  const gdi::Point old = dc->position;
  dc->position = gdi::Point{x, y};
  return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL LineTo(HDC dc, int x, int y) {
  if (!dc) return FALSE;
  {
    gdi::SpanWriter out(*dc);
    gdi::drawLine(out, dc->toDevice(dc->position.x, dc->position.y), dc->toDevice(x, y), dc->pen());
  }
  dc->position = gdi::Point{x, y};
  return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  return drawBoxFigure(dc, left, top, right, bottom, false);
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  return drawBoxFigure(dc, left, top, right, bottom, true);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  if (!dc || !rect || !brush) return FALSE;
  if (brush->hollow) return TRUE;
  const gdi::Pixel colour = gdi::toPixel(brush->colour);
  const gdi::Rect box = dc->toDevice(gdi::toRect(*rect));
  gdi::SpanWriter out(*dc);
  if (!out.fillWhole(box, colour))
    gdi::drawRectangle(out, box, gdi::FigureColours{nullptr, &colour, 0});
  return TRUE;
}

BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
  if (!target || !source || rop != SRCCOPY) return FALSE;
  // Both places on the surfaces' pixels.
  const gdi::Point onTarget = target->toDevice(x, y), onSource = source->toDevice(sourceX, sourceY);
  x = onTarget.x;
  y = onTarget.y;
  sourceX = onSource.x;
  sourceY = onSource.y;
  const gdi::Image& from = source->surface().image;
  // Only what the source has can be copied; shift the target area to match.
  const gdi::Rect wanted = gdi::Rect::sized(sourceX, sourceY, width, height);
  const gdi::Rect available = wanted & from.rect();
  if (available.isEmpty()) return TRUE;
  const gdi::Point shift{x - sourceX, y - sourceY};
  // Copying within one surface reads from a snapshot so overlaps stay correct.
  const gdi::Image snapshot = &source->surface() == &target->surface() ? from : gdi::Image();
  const gdi::Image& pixels = snapshot.isNull() ? from : snapshot;

  gdi::Surface& to = target->surface();
  // One colour onto the same colour changes nothing, and leaves the target untouched.
  const bool same = pixels.isUniform() && to.image.isUniform() &&
                    pixels.uniformColour() == to.image.uniformColour();
  gdi::Rect changed;
  for (const gdi::Rect& r : target->drawableRects()) {
    const gdi::Rect part = r & available.translated(shift.x, shift.y);
    if (part.isEmpty()) continue;
    changed |= part;
    if (same) continue;
    const auto bytes = static_cast<std::size_t>(part.width()) * sizeof(gdi::Pixel);
    for (int row = part.top; row < part.bottom; ++row) {
      const gdi::Pixel* in = pixels.row(row - shift.y);
      gdi::Pixel* out = to.image.row(row);
      std::memcpy(out + part.left, in + (part.left - shift.x), bytes);
    }
  }
  to.notifyChanged(changed);
  return TRUE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  if (!dc) return 0xFFFFFFFF;
  const gdi::Point at = dc->toDevice(x, y);
  if (!dc->surface().image.rect().contains(at.x, at.y)) return 0xFFFFFFFF;
  return gdi::toColour(dc->surface().image.pixel(at.x, at.y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
  if (!dc) return 0xFFFFFFFF;
  const gdi::Point at = dc->toDevice(x, y);
  gdi::SpanWriter out(*dc);
  out.span(at.y, at.x, at.x + 1, gdi::toPixel(colour));
  return colour;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return new Region(gdi::Area(gdi::Rect{left, top, right, bottom}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode) {
  if (!target || !source1 || (mode != RGN_COPY && !source2)) return ERROR;
  switch (mode) {
    case RGN_AND: target->area = source1->area & source2->area; break;
    case RGN_OR: target->area = source1->area | source2->area; break;
    case RGN_XOR: target->area = source1->area ^ source2->area; break;
    case RGN_DIFF: target->area = source1->area - source2->area; break;
    case RGN_COPY: target->area = source1->area; break;
    default: return ERROR;
  }
  return regionKind(target->area);
}

int GetRgnBox(HRGN region, LPRECT box) {
  if (!region || !box) return ERROR;
  *box = gdi::toRECT(region->area.boundingRect());
  return regionKind(region->area);
}
