#pragma once
// The objects behind the GDI handles. Programs only use the handles; the window
// layer uses Surface and CreateSurfaceDC to draw on a window's client surface.

#include <functional>
#include <vector>

#include "platform/gdi/area.h"
#include "platform/gdi/geometry.h"
#include "platform/gdi/image.h"
#include "platform/gdi/types.h"

namespace gdi {

class Object {
 public:
  enum class Kind { pen, brush, bitmap, region };
  explicit Object(Kind kind, bool stock = false) : kind_(kind), stock_(stock) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] Kind kind() const { return kind_; }
  [[nodiscard]] bool isStock() const { return stock_; }
  [[nodiscard]] bool isSelected() const { return selections_ > 0; }
  void selected() { ++selections_; }
  void deselected() { --selections_; }

 private:
  Kind kind_;
  bool stock_;
  int selections_ = 0;
};

class Pen : public Object {
 public:
  Pen(int penStyle, int penWidth, COLORREF penColour, bool stock = false)
      : Object(Kind::pen, stock),
        style(penStyle),
        width(penWidth < 1 ? 1 : penWidth),
        colour(penColour) {}
  [[nodiscard]] bool isNull() const { return style == PS_NULL; }
  int style;
  int width;
  COLORREF colour;
};

class Brush : public Object {
 public:
  Brush(COLORREF brushColour, bool isHollow, bool stock = false)
      : Object(Kind::brush, stock), colour(brushColour), hollow(isHollow) {}
  COLORREF colour;
  bool hollow;
};

// Pixels that drawing calls change; a window's surface tells its presentation.
class Surface {
 public:
  Surface() = default;
  Surface(Size size, Pixel colour) : image(size, colour) {}
  void notifyChanged(const Rect& area) const {
    if (onChange && !area.isEmpty()) onChange(area);
  }
  Image image;
  std::function<void(const Rect&)> onChange;
};

class Bitmap : public Object {
 public:
  Bitmap(Size size, Pixel colour, bool stock = false)
      : Object(Kind::bitmap, stock), surface(size, colour) {}
  Surface surface;
};

class Region : public Object {
 public:
  explicit Region(Area initial) : Object(Kind::region), area(std::move(initial)) {}
  Area area;
};

class DeviceContext {
 public:
  // A context on a surface it does not own (a window's client area) or, for a
  // memory context, on the bitmap selected into it.
  explicit DeviceContext(Surface* surface);
  // A memory context, drawing on the bitmap selected into it.
  explicit DeviceContext(Bitmap* initial);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  [[nodiscard]] Surface& surface() const { return *surface_; }
  [[nodiscard]] bool isMemory() const { return bitmap_ != nullptr; }
  [[nodiscard]] Pen& pen() const { return *pen_; }
  [[nodiscard]] Brush& brush() const { return *brush_; }
  [[nodiscard]] Bitmap* bitmap() const { return bitmap_; }
  [[nodiscard]] const Area* clip() const { return hasClip_ ? &clip_ : nullptr; }
  // The rectangles where drawing may change pixels: the surface, cut by the clip.
  [[nodiscard]] const std::vector<Rect>& drawableRects() const;

  Pen* select(Pen* pen);
  Brush* select(Brush* brush);
  Bitmap* select(Bitmap* bitmap);
  void setClip(const Area* area);

  // Logical coordinates on the surface's pixels: the logical point at the
  // surface's top left corner (SetWindowOrg).
  [[nodiscard]] Point toDevice(int x, int y) const {
    return {x - windowOrigin.x, y - windowOrigin.y};
  }
  [[nodiscard]] Rect toDevice(const Rect& r) const {
    return r.translated(-windowOrigin.x, -windowOrigin.y);
  }

  Point position;  // logical
  Point windowOrigin;

 private:
  void surfaceChanged() { drawableValid_ = false; }
  Surface* surface_;
  Pen* pen_;
  Brush* brush_;
  Bitmap* bitmap_ = nullptr;
  Area clip_;
  bool hasClip_ = false;
  mutable std::vector<Rect> drawable_;
  mutable Size drawableFor_;
  mutable bool drawableValid_ = false;
};

// A context that draws on a surface owned by the caller; free it with DeleteDC.
[[nodiscard]] HDC CreateSurfaceDC(Surface& surface);
// Makes a copy of the area the clip region (null removes it).
void SetClipArea(HDC dc, const Area* area);

[[nodiscard]] constexpr Rect toRect(const RECT& r) {
  return Rect{r.left, r.top, r.right, r.bottom};
}
// An empty rectangle becomes the all-zero RECT.
[[nodiscard]] constexpr RECT toRECT(const Rect& r) {
  if (r.isEmpty()) return RECT{};
  return RECT{r.left, r.top, r.right, r.bottom};
}

}  // namespace gdi
