#include "platform/user/qt/surfacewidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "platform/user/headless.h"
#include "platform/user/paintwhenshown.h"
#include "platform/user/qt/conversions.h"

namespace user::qt {

SurfaceWidget::SurfaceWidget(HWND window, QWidget* parent)
    : QWidget(parent), window_(window), pacer_([this] {
        update(waiting_);
        waiting_ = QRect();
      }) {
  // The surface covers every pixel: Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

int SurfaceWidget::pixelScale() const {
  // A little slack: a factor of 2 may come out of the screen's numbers as 1.9999.
  return std::max(1, static_cast<int>(std::floor(devicePixelRatio() + 1e-6)));
}

qreal SurfaceWidget::logicalPerPixel() const { return pixelScale() / devicePixelRatio(); }

QSize SurfaceWidget::surfaceSize(QSize size) const {
  const qreal perPixel = logicalPerPixel();
  return QSize(static_cast<int>(size.width() / perPixel + 1e-6),
               static_cast<int>(size.height() / perPixel + 1e-6));
}

QRectF SurfaceWidget::toLogical(const QRect& pixels) const {
  const qreal perPixel = logicalPerPixel();
  return QRectF(pixels.x() * perPixel, pixels.y() * perPixel, pixels.width() * perPixel,
                pixels.height() * perPixel);
}

void SurfaceWidget::surfaceChanged(const gdi::Rect& area) {
  const QRect logical = toLogical(toQRect(area)).toAlignedRect();
  // The window's paint put off until now, which this very paint shows.
  if (showing_.contains(logical)) return;
  // One rectangle around it all: cheap to keep, and repainted once a refresh.
  waiting_ |= logical;
  pacer_.changed(*this);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  // What the window put off painting is painted now, right before it is shown.
  showing_ = event->region();
  PaintPutOff(window_);
  showing_ = QRegion();
  QPainter painter(this);
  const gdi::Image& pixels = ClientSurface(window_);
  // The window's own pixels, shown where they lie: no copy per paint. A
  // surface of one colour is painted in that colour.
  const QImage surface = pixels.isUniform() ? QImage() : imageOver(pixels);
  const QRect all = toQRect(pixels.rect());
  // White beyond the surface, while a resize is on its way.
  const QRectF drawn = toLogical(all);
  const QRegion beyond = event->region() - QRect(0, 0, static_cast<int>(drawn.width()),
                                                 static_cast<int>(drawn.height()));
  for (const QRect& r : beyond) painter.fillRect(r, Qt::white);
  const qreal perPixel = logicalPerPixel();
  for (const QRect& r : event->region()) {
    // The surface pixels that cover r, drawn whole: one to pixelScale() device pixels.
    const QRect part =
        QRectF(r.x() / perPixel, r.y() / perPixel, r.width() / perPixel, r.height() / perPixel)
            .toAlignedRect() &
        all;
    if (part.isEmpty()) continue;
    if (pixels.isUniform())
      painter.fillRect(toLogical(part), QColor::fromRgb(pixels.uniformColour()));
    else
      painter.drawImage(toLogical(part), surface, part);
  }
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
  ClientResized(window_, fromQSize(surfaceSize(size())));
}

}  // namespace user::qt
