#pragma once
// Shows a window's client surface; tells the window when Qt gives it a new size.
//
// The surface is pixel art: each of its pixels covers a square of whole device
// pixels, as many as the largest whole number not above the screen's scale
// factor (at 1.5 one, at 2 two by two), never a blend of neighbours. So at a
// fractional scale the surface has more pixels than the widget has logical
// ones, and the window sees that size as its client area. Changes reach the
// screen at most once per display refresh; a paint the window put off until
// then runs right before.

#include <QRect>
#include <QRegion>
#include <QWidget>

#include "platform/gdi/geometry.h"
#include "platform/user/qt/refreshpacer.h"
#include "platform/user/types.h"

namespace user::qt {

class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(HWND window, QWidget* parent);

  // The window drew on its surface in `area` (surface pixels).
  void surfaceChanged(const gdi::Rect& area);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Device pixels per surface pixel, in each direction.
  [[nodiscard]] int pixelScale() const;
  // The surface that fills a widget of `size` logical pixels.
  [[nodiscard]] QSize surfaceSize(QSize size) const;
  // Logical pixels per surface pixel.
  [[nodiscard]] qreal logicalPerPixel() const;
  // Where surface pixels lie in logical pixels.
  [[nodiscard]] QRectF toLogical(const QRect& pixels) const;

  HWND window_;
  QRect waiting_;    // what changed, in logical pixels, not yet asked to be painted
  QRegion showing_;  // while a paint event runs: the area it shows
  RefreshPacer pacer_;
};

}  // namespace user::qt
