#pragma once
// GDI stand-in: device contexts on window surfaces and memory bitmaps, pens,
// brushes, bitmaps, regions, stock objects, lines, ellipses, rectangles, block
// transfer and rectangle helpers, with the classic calls and their meanings.
//
// Raster rules (all drawing is aliased, pixel for pixel deterministic):
// - A line from (x0, y0) to (x1, y1) paints the Bresenham path without its end
//   point, so joined segments never paint a pixel twice.
// - Rectangle, Ellipse and FillRect cover their box with the right and bottom
//   edges excluded: (l, t, r, b) paints columns l .. r-1 and rows t .. b-1.
// - The pen of Ellipse and Rectangle is drawn inside the box (width w paints the
//   outer w pixels of the figure); the brush fills the rest. A null pen leaves the
//   whole figure to the brush, a null brush leaves the inside untouched.
// - A pen wider than one pixel draws a line as a w x w square stamped at every
//   point of the path. Dashed styles draw solid.
// - Every drawing call is limited to the target's bitmap and its clip region.
//
// Coordinates are int; the program's 16-bit values widen to them unchanged.
// Drawing calls take logical coordinates, which are the surface's pixels
// less the window origin (SetWindowOrg; 0, 0 unless set); a clip region is
// given in the surface's pixels, and GetClipBox answers in logical ones.

#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/types.h"

// Objects.
[[nodiscard]] HGDIOBJ GetStockObject(int index);
[[nodiscard]] HPEN CreatePen(int style, int width, COLORREF colour);
[[nodiscard]] HBRUSH CreateSolidBrush(COLORREF colour);
[[nodiscard]] HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Fails (FALSE) for null and for an object still selected into a device context;
// stock objects are never deleted.
BOOL DeleteObject(HGDIOBJ object);

// Device contexts.
[[nodiscard]] HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Each returns the object it replaced, or null when the object cannot be selected.
HPEN SelectObject(HDC dc, HPEN pen);
HBRUSH SelectObject(HDC dc, HBRUSH brush);
HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
// A region becomes a copy as the clip region; the result is the region kind.
int SelectObject(HDC dc, HRGN region);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Null removes the clip region.
int SelectClipRgn(HDC dc, HRGN region);
int GetClipBox(HDC dc, LPRECT box);
// Makes (x, y) the logical point at the surface's top left corner; answers
// the origin before, x in the low word.
DWORD SetWindowOrg(HDC dc, int x, int y);

// Drawing.
DWORD MoveTo(HDC dc, int x, int y);  // previous position, x in the low word
BOOL LineTo(HDC dc, int x, int y);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
[[nodiscard]] COLORREF GetPixel(HDC dc, int x, int y);  // 0xFFFFFFFF outside
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);

// Regions.
[[nodiscard]] HRGN CreateRectRgn(int left, int top, int right, int bottom);
[[nodiscard]] HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode);
int GetRgnBox(HRGN region, LPRECT box);

// Rectangles.
void SetRect(LPRECT rect, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT rect);
BOOL IsRectEmpty(const RECT* rect);
BOOL IntersectRect(LPRECT result, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT result, const RECT* a, const RECT* b);
void OffsetRect(LPRECT rect, int dx, int dy);
BOOL PtInRect(const RECT* rect, POINT point);

// Figures kept to be painted again, an addition of our own: a figure drawn once
// on a plain background is captured as runs of one colour per row, relative to
// its origin, and painted again anywhere by filling the runs.
// The pixels of `box` on dc's surface that are not `background`, left to right, top to bottom.
[[nodiscard]] std::vector<ColourSpan> CaptureSpans(HDC dc, const RECT& box, POINT origin,
                                                   COLORREF background);
// Fills the spans at `origin`, limited to the bitmap and the clip region; they
// are given top to bottom, as CaptureSpans gives them.
BOOL PaintSpans(HDC dc, POINT origin, const std::vector<ColourSpan>& spans);

// The fixed metrics of a classic 640 x 480 system font (16 high, 7 wide, no
// external leading), so layouts repeat on every machine, with or without a display.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
