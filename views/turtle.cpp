#include "views/turtle.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "views/truncation.h"

namespace {

constexpr double radiansPerDegree = 0.017453292519943295;

// cos and sin of every heading from -359 to 359 degrees, computed once with
// the very expressions forward would use: figures take dozens of steps each.
struct HeadingTable {
  double cosine[719];
  double sine[719];
  HeadingTable() {
    for (int heading = -359; heading <= 359; ++heading) {
      const double angle = heading * radiansPerDegree;
      cosine[heading + 359] = std::cos(angle);
      sine[heading + 359] = std::sin(angle);
    }
  }
};

const HeadingTable& headings() {
  static const HeadingTable table;
  return table;
}

}  // namespace

TDSTurtle::TDSTurtle(HDC target, bool aDeleteBitmap)
    : deleteBitmap(aDeleteBitmap), targetDC(target) {
  RECT box{};
  GetClipBox(target, &box);
  clipLeft = static_cast<std::int16_t>(box.left);
  clipTop = static_cast<std::int16_t>(box.top);
  clipWidth = static_cast<std::int16_t>(box.right - box.left);
  clipHeight = static_cast<std::int16_t>(box.bottom - box.top);
  memoryDC = CreateCompatibleDC(target);
  bitmap = CreateCompatibleBitmap(target, clipWidth, clipHeight);
  savedBitmap = SelectObject(memoryDC, bitmap);
  OffsetRect(&box, -clipLeft, -clipTop);
  FillRect(memoryDC, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  reset();
}

TDSTurtle::~TDSTurtle() {
  releaseOwnPen();
  releaseOwnBrush();
  BitBlt(targetDC, clipLeft, clipTop, clipWidth, clipHeight, memoryDC, 0, 0, SRCCOPY);
  if (deleteBitmap)
    DeleteObject(SelectObject(memoryDC, savedBitmap));
  else
    SelectObject(memoryDC, savedBitmap);
  DeleteDC(memoryDC);
}

classlib::HashValue TDSTurtle::hash() const { return classlib::identityHash(*this); }

void TDSTurtle::print(std::ostream& stream) const { stream << className(); }

TDSTurtle& TDSTurtle::reset() {
  heading = 0;
  posX = posY = 0;
  homeX = homeY = 0;
  penIsDown = false;
  MoveTo(memoryDC, 0, 0);
  releasePen();
  releaseBrush();
  return *this;
}

TDSTurtle& TDSTurtle::drawEllipse(std::int16_t rx, std::int16_t ry) {
  const int cx = drawingX();
  const int cy = drawingY();
  Ellipse(memoryDC, cx - rx, cy - ry, cx + rx, cy + ry);
  return *this;
}

TDSTurtle& TDSTurtle::drawRectangle(std::int16_t w, std::int16_t h) {
  const int cx = drawingX();
  const int cy = drawingY();
  Rectangle(memoryDC, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
  return *this;
}

TDSTurtle& TDSTurtle::setHome(std::int16_t x, std::int16_t y) {
  homeX = x;
  homeY = y;
  posX = posY = 0;
  MoveTo(memoryDC, x - clipLeft, y - clipTop);
  return *this;
}

TDSTurtle& TDSTurtle::home() {
  posX = posY = 0;
  MoveTo(memoryDC, homeX - clipLeft, homeY - clipTop);
  return *this;
}

TDSTurtle& TDSTurtle::setHeading(std::int16_t degrees) {
  heading = static_cast<std::int16_t>(degrees % 360);
  return *this;
}

TDSTurtle& TDSTurtle::turn(std::int16_t degrees) {
  heading = static_cast<std::int16_t>((heading + degrees) % 360);
  return *this;
}

TDSTurtle& TDSTurtle::forward(std::int16_t distance) {
  const HeadingTable& table = headings();
  posX = truncatedToInt16(table.cosine[heading + 359] * distance + posX);
  posY = truncatedToInt16(table.sine[heading + 359] * distance + posY);
  if (penIsDown)
    LineTo(memoryDC, drawingX(), drawingY());
  else
    MoveTo(memoryDC, drawingX(), drawingY());
  return *this;
}

TDSTurtle& TDSTurtle::penUp() {
  penIsDown = false;
  return *this;
}

TDSTurtle& TDSTurtle::penDown() {
  penIsDown = true;
  return *this;
}

TDSTurtle& TDSTurtle::setPen(std::int16_t style, std::int16_t width, COLORREF colour) {
  releasePen();
  savedPen = SelectObject(memoryDC, CreatePen(style, width, colour));
  ownsPen = true;
  return *this;
}

TDSTurtle& TDSTurtle::releasePen() {
  releaseOwnPen();
  return *this;
}

void TDSTurtle::releaseOwnPen() {
  if (!ownsPen) return;
  DeleteObject(SelectObject(memoryDC, savedPen));
  savedPen = nullptr;
  ownsPen = false;
}

TDSTurtle& TDSTurtle::setBrush(COLORREF colour) {
  releaseBrush();
  savedBrush = SelectObject(memoryDC, CreateSolidBrush(colour));
  ownsBrush = true;
  brushColour = colour;
  return *this;
}

TDSTurtle& TDSTurtle::releaseBrush() {
  releaseOwnBrush();
  return *this;
}

void TDSTurtle::releaseOwnBrush() {
  if (!ownsBrush) return;
  DeleteObject(SelectObject(memoryDC, savedBrush));
  savedBrush = nullptr;
  ownsBrush = false;
}

bool TDSTurtle::paintFigure(const TDSTurtleFigure& figure, std::int16_t x, std::int16_t y) {
  if (ownsPen) return false;
  PaintSpans(memoryDC, POINT{x - clipLeft, y - clipTop}, figure.pixels);
  homeX = x;
  homeY = y;
  posX = figure.posX;
  posY = figure.posY;
  if (figure.heading) heading = *figure.heading;
  if (figure.penIsDown) penIsDown = *figure.penIsDown;
  if (!figure.brush)
    releaseBrush();
  else if (!ownsBrush || brushColour != *figure.brush)  // figures alike follow one another
    setBrush(*figure.brush);
  MoveTo(memoryDC, drawingX(), drawingY());
  return true;
}

TDSTurtle::State TDSTurtle::state() const {
  return {heading, posX,      posY,
          homeX,   homeY,     penIsDown,
          ownsPen, ownsBrush, ownsBrush ? brushColour : 0};
}

bool TDSTurtle::intersects(const RECT& rect) const {
  const RECT clip{clipLeft, clipTop, clipLeft + clipWidth, clipTop + clipHeight};
  RECT common{};
  IntersectRect(&common, &rect, &clip);
  return !IsRectEmpty(&common);
}
