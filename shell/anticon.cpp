// The picture of the icon "AnAnt": a black ant seen from above, as the colony
// window draws its ants, carrying a crumb of good food over sandy ground.
#include "shell/anticon.h"

#include <QPainter>
#include <QPolygon>
#include <array>

namespace {

// The 16 colours of the standard palette.
constexpr std::array<QRgb, 16> palette{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};

constexpr QRgb black = palette[0];
constexpr QRgb olive = palette[3];
constexpr QRgb grey = palette[8];
constexpr QRgb green = palette[10];
constexpr QRgb yellow = palette[11];
constexpr QRgb white = palette[15];

// One leg of the left side, root to foot; the right one is its mirror image.
void drawLeg(QPainter& painter, std::initializer_list<QPoint> joints) {
  const QPolygon leg(joints);
  painter.drawPolyline(leg);
  QPolygon mirrored;
  for (const QPoint& p : leg) mirrored << QPoint(63 - p.x(), p.y());
  painter.drawPolyline(mirrored);
}

void drawAnt(QPainter& painter) {
  painter.setPen(QPen(QColor(black), 2));
  drawLeg(painter, {{29, 26}, {20, 18}, {14, 8}});   // front
  drawLeg(painter, {{29, 31}, {18, 30}, {8, 27}});   // middle
  drawLeg(painter, {{29, 35}, {19, 42}, {12, 54}});  // hind
  painter.setPen(QPen(QColor(black), 1));
  painter.drawPolyline(QPolygon({{30, 13}, {26, 7}, {21, 3}}));  // feelers
  painter.drawPolyline(QPolygon({{33, 13}, {37, 7}, {42, 3}}));
  painter.setBrush(QColor(black));
  painter.drawEllipse(QPoint(31, 16), 5, 5);   // head
  painter.drawEllipse(QPoint(31, 29), 4, 7);   // middle body
  painter.drawEllipse(QPoint(31, 46), 8, 11);  // rear body
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(grey));
  painter.drawEllipse(QPoint(29, 43), 2, 3);  // the shine on the rear body
}

// The picture on a painter whose unit is a pixel of the 64 x 64 icon; the
// ground it stands on is the caller's.
void drawPicture(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(yellow));
  painter.drawEllipse(QPoint(32, 34), 31, 29);
  painter.setBrush(QColor(olive));
  painter.drawEllipse(QPoint(32, 34), 27, 25);
  drawAnt(painter);
  painter.setBrush(QColor(green));
  painter.setPen(QPen(QColor(black), 1));
  painter.drawEllipse(QPoint(31, 6), 4, 3);  // the crumb of good food in its jaws
}

}  // namespace

QImage antIconPicture() {
  QImage picture(64, 64, QImage::Format_RGB32);
  picture.fill(white);
  {
    QPainter painter(&picture);
    // Without smoothing every pixel keeps one of the palette's colours.
    painter.setRenderHint(QPainter::Antialiasing, false);
    drawPicture(painter);
  }
  QList<QRgb> colours(palette.begin(), palette.end());
  return picture.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

QImage antIconAtSize(int side) {
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(side / 64.0, side / 64.0);
  drawPicture(painter);
  return picture;
}
