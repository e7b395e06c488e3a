#pragma once
// The objects behind the GDI handles. Programs only use the handles; the window
// layer uses Surface and CreateSurfaceDC to draw on a window's client surface.

#include <QImage>
#include <QRect>
#include <QRegion>
#include <functional>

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
  explicit Surface(QSize size) : image(size, QImage::Format_RGB32) {}
  void notifyChanged(const QRect& area) const {
    if (onChange && !area.isEmpty()) onChange(area);
  }
  QImage image;
  std::function<void(const QRect&)> onChange;
};

class Bitmap : public Object {
 public:
  Bitmap(QSize size, bool stock = false) : Object(Kind::bitmap, stock), surface(size) {}
  Surface surface;
};

class Region : public Object {
 public:
  explicit Region(QRegion initial) : Object(Kind::region), area(std::move(initial)) {}
  QRegion area;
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
  [[nodiscard]] const QRegion* clip() const { return hasClip_ ? &clip_ : nullptr; }
  // The rectangles where drawing may change pixels: the surface, cut by the clip.
  [[nodiscard]] const std::vector<QRect>& drawableRects() const;

  Pen* select(Pen* pen);
  Brush* select(Brush* brush);
  Bitmap* select(Bitmap* bitmap);
  void setClip(const QRegion* area);

  QPoint position;

 private:
  void surfaceChanged() { drawableValid_ = false; }
  Surface* surface_;
  Pen* pen_;
  Brush* brush_;
  Bitmap* bitmap_ = nullptr;
  QRegion clip_;
  bool hasClip_ = false;
  mutable std::vector<QRect> drawable_;
  mutable QSize drawableFor_;
  mutable bool drawableValid_ = false;
};

// A context that draws on a surface owned by the caller; free it with DeleteDC.
[[nodiscard]] HDC CreateSurfaceDC(Surface& surface);
// Makes a copy of the area the clip region (null removes it).
void SetClipArea(HDC dc, const QRegion* area);

[[nodiscard]] constexpr QRgb toQRgb(COLORREF c) {
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
[[nodiscard]] constexpr COLORREF fromQRgb(QRgb c) {
  return RGB(static_cast<BYTE>(qRed(c)), static_cast<BYTE>(qGreen(c)), static_cast<BYTE>(qBlue(c)));
}
[[nodiscard]] inline QRect toQRect(const RECT& r) {
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
[[nodiscard]] inline RECT toRECT(const QRect& r) {
  if (r.isEmpty()) return RECT{};
  return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

}  // namespace gdi
