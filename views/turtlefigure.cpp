#include "views/turtlefigure.h"

#include "views/turtle.h"

namespace {

// A white bitmap of (2 * reach + 1) pixels a side to record on.
class Scratch {
 public:
  explicit Scratch(int reach) : side_(2 * reach + 1) {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, side_, side_);
    saved_ = SelectObject(dc_, bitmap_);
  }
  ~Scratch() {
    SelectObject(dc_, saved_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  [[nodiscard]] HDC dc() const { return dc_; }
  [[nodiscard]] std::vector<ColourSpan> pixels(int reach) const {
    return CaptureSpans(dc_, RECT{0, 0, side_, side_}, POINT{reach, reach}, RGB(255, 255, 255));
  }

 private:
  int side_;
  HDC dc_;
  HBITMAP bitmap_;
  HBITMAP saved_;
};

struct Drawn {
  std::vector<ColourSpan> pixels;
  TDSTurtle::State before, after;
};

// Draws the figure once on a fresh turtle that `prepare` has put in some state.
Drawn drawOnce(int reach, const TDSFigureDrawing& draw,
               const std::function<void(TDSTurtle&)>& prepare) {
  Scratch scratch(reach);
  Drawn drawn;
  {
    TDSTurtle turtle(scratch.dc(), true);
    prepare(turtle);
    drawn.before = turtle.state();
    const auto centre = static_cast<std::int16_t>(reach);
    draw(turtle, centre, centre);
    drawn.after = turtle.state();
  }
  drawn.pixels = scratch.pixels(reach);
  return drawn;
}

// The value a figure leaves: the same from both starts, or unset when it is
// each start's own.
template <typename T>
bool leftValue(T beforeA, T afterA, T beforeB, T afterB, std::optional<T>& left) {
  if (afterA == afterB) {
    left = afterA;
    return true;
  }
  left.reset();
  return afterA == beforeA && afterB == beforeB;
}

}  // namespace

std::optional<TDSTurtleFigure> recordTurtleFigure(int reach, const TDSFigureDrawing& draw) {
  // Drawn twice, from two starts that differ in all a figure might read.
  const Drawn a = drawOnce(reach, draw, [](TDSTurtle&) {});
  const Drawn b = drawOnce(reach, draw, [](TDSTurtle& t) {
    t.setHeading(123).setBrush(RGB(1, 2, 3)).setHome(5, 7).forward(3).penDown();
  });
  const TDSTurtle::State& x = a.after;
  const TDSTurtle::State& y = b.after;
  const bool sameLeft = x.posX == y.posX && x.posY == y.posY && x.homeX == reach &&
                        x.homeY == reach && y.homeX == reach && y.homeY == reach && !x.ownsPen &&
                        !y.ownsPen && x.ownsBrush == y.ownsBrush && x.brushColour == y.brushColour;
  if (a.pixels != b.pixels || !sameLeft) return std::nullopt;
  TDSTurtleFigure figure;
  figure.pixels = a.pixels;
  figure.posX = x.posX;
  figure.posY = x.posY;
  if (x.ownsBrush) figure.brush = x.brushColour;
  if (!leftValue(a.before.heading, x.heading, b.before.heading, y.heading, figure.heading) ||
      !leftValue(a.before.penIsDown, x.penIsDown, b.before.penIsDown, y.penIsDown,
                 figure.penIsDown))
    return std::nullopt;
  return figure;
}
