#include "user/qt/surfacewidget.h"

#include <QPaintEvent>
#include <QPainter>

#include "user/headless.h"

namespace user::qt {

SurfaceWidget::SurfaceWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
  // The surface covers every pixel: Qt need not clear behind it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

void SurfaceWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QImage& surface = ClientSurface(window_);
  for (const QRect& r : event->region()) {
    painter.fillRect(r, Qt::white);  // beyond the surface while a resize is on its way
    painter.drawImage(r.topLeft(), surface, r);
  }
}

void SurfaceWidget::resizeEvent(QResizeEvent*) { ClientResized(window_, size()); }

}  // namespace user::qt
