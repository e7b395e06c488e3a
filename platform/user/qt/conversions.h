#pragma once
// The window stand-in's geometry and pictures as Qt's, and back.

#include <QImage>
#include <QRect>
#include <QSize>
#include <cstring>

#include "platform/gdi/geometry.h"
#include "platform/gdi/image.h"

namespace user::qt {

[[nodiscard]] inline QRect toQRect(const gdi::Rect& r) {
  return QRect(r.left, r.top, r.width(), r.height());
}
[[nodiscard]] inline gdi::Rect fromQRect(const QRect& r) {
  return gdi::Rect::sized(r.x(), r.y(), r.width(), r.height());
}
[[nodiscard]] inline QSize toQSize(gdi::Size s) { return QSize(s.width, s.height); }
[[nodiscard]] inline gdi::Size fromQSize(QSize s) { return gdi::Size{s.width(), s.height()}; }

// A read-only QImage over the pixels of `image`, no copy made: our pixels are
// Qt's RGB32. Valid while `image` lives and keeps its size and pixels. An
// image of one colour has no pixels of its own yet: it comes as a new QImage.
[[nodiscard]] inline QImage imageOver(const gdi::Image& image) {
  if (image.isNull()) return QImage();
  if (image.isUniform()) {
    QImage plain(image.width(), image.height(), QImage::Format_RGB32);
    plain.fill(image.uniformColour());
    return plain;
  }
  return QImage(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(),
                static_cast<qsizetype>(image.bytesPerLine()), QImage::Format_RGB32);
}

// A copy of a Qt picture of any format as our pixels.
[[nodiscard]] inline gdi::Image imageFrom(const QImage& picture) {
  const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
  gdi::Image image(fromQSize(pixels.size()), gdi::whitePixel);
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(image.row(y), pixels.constScanLine(y), image.bytesPerLine());
  return image;
}

}  // namespace user::qt
