#include "views/antani.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <unordered_map>

#include "antmodel/dsant.h"
#include "kernel/dspoint.h"
#include "platform/crt/fatal.h"
#include "views/animationwindow.h"
#include "views/sim.h"
#include "views/truncation.h"
#include "views/turtle.h"

namespace {

constexpr const char* module = "ANTANI";

// Half extents of an ant's damage box: its reach from the centre over every
// direction and leg phase. The two-pixel leg pens stamp right of and below
// their path, so some feet end 32 pixels right of or below the centre.
constexpr std::int16_t antReach = 33;

constexpr COLORREF black = 0x000000;

struct LegPair {
  std::int16_t rootAngle, rootDistance, thighAngle, kneeTurn, footTurn;
};

// The three leg pairs of each walking phase.
constexpr LegPair legPhases[3][3] = {
    {{-30, 4, -40, 65, -70}, {-10, 4, -20, 70, -40}, {10, 4, 5, 80, -50}},
    {{-30, 4, -40, 75, -60}, {-10, 4, -10, 50, -10}, {10, 4, 20, 70, -40}},
    {{-30, 4, -40, 85, -40}, {-10, 4, -10, 60, -10}, {10, 4, 30, 60, -20}},
};

struct HoleRing {
  COLORREF colour;
  float factor;
};

// From the outside in; the factors are single precision on purpose.
constexpr HoleRing holeRings[] = {
    {0xC4C4C4, 1.0F}, {0x808080, 0.93F}, {0x404040, 0.82F}, {0x000000, 0.65F}};

// Figures recorded once per kind of figure, by a key that tells apart all that
// the figure depends on. A figure that cannot be recorded is kept as none and
// drawn each time.
class FigureCache {
 public:
  const TDSTurtleFigure* find(std::uint64_t key, int reach, const TDSFigureDrawing& draw) {
    auto [at, isNew] = figures_.try_emplace(key);
    if (isNew) at->second = recordTurtleFigure(reach, draw);
    return at->second ? &*at->second : nullptr;
  }

 private:
  std::unordered_map<std::uint64_t, std::optional<TDSTurtleFigure>> figures_;
};

void paintOrDraw(TDSTurtle& t, FigureCache& cache, std::uint64_t key, int reach, std::int16_t x,
                 std::int16_t y, const TDSFigureDrawing& draw) {
  const TDSTurtleFigure* figure = cache.find(key, reach, draw);
  if (figure == nullptr || !t.paintFigure(*figure, x, y)) draw(t, x, y);
}

// An ant figure reads its direction through two headings, direction % 360 and
// (16-bit direction + 180) % 360, which differ for directions beyond a turn;
// its colour lies above them.
std::uint64_t antPose(std::int16_t direction, std::int16_t phase, COLORREF colour) {
  const auto mirrored = static_cast<std::int16_t>(direction + 180);
  return static_cast<std::uint64_t>(colour) << 42 |
         static_cast<std::uint64_t>(direction % 360 + 360) << 32 |
         static_cast<std::uint64_t>(mirrored % 360 + 360) << 16 | static_cast<std::uint16_t>(phase);
}

// The Okabe-Ito colours, in COLORREF's order (red in the low byte).
constexpr COLORREF stateColours[] = {
    0xB27200,  // foraging: blue
    0x009FE6,  // reporting good food: orange
    0x005ED5,  // carrying good food: vermillion
    0x739E00,  // carrying bad food: bluish green
    0xA779CC,  // returning empty: reddish purple
};

FigureCache antFigures, holeFigures, foodFigures;

}  // namespace

COLORREF antStateColour(std::int16_t state) {
  if (state < 0 || state >= static_cast<std::int16_t>(std::size(stateColours))) return black;
  return stateColours[state];
}

// TDSAnimation.

TDSAnimation::TDSAnimation(TDSAnimationWindow& aWindow, std::int16_t anX, std::int16_t aY,
                           std::int16_t aHalfWidth, std::int16_t aHalfHeight)
    : x(anX), y(aY), halfWidth(aHalfWidth), halfHeight(aHalfHeight), window(aWindow) {
  invalidate();
}

classlib::HashValue TDSAnimation::hash() const { return classlib::identityHash(*this); }

TDSAnimation& TDSAnimation::setPosition(std::int16_t anX, std::int16_t aY) {
  if (!window.isDrawing()) {  // nothing to repaint, now or later
    x = anX;
    y = aY;
    return *this;
  }
  window.beginUpdate();
  invalidate();
  x = anX;
  y = aY;
  window.animationChanged(*this);
  invalidate();
  window.endUpdate();
  return *this;
}

RECT TDSAnimation::boundingRect() const {
  return RECT{x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

TDSAnimation& TDSAnimation::invalidate() {
  if (window.isDrawing()) window.invalidateArea(boundingRect());
  return *this;
}

// TDSFoodAnimation.

TDSFoodAnimation::TDSFoodAnimation(TDSAnimationWindow& aWindow, bool isGoodFood, std::int16_t anX,
                                   std::int16_t aY)
    : TDSAnimation(aWindow, anX, aY, 4, 4), goodFood(isGoodFood) {}

void TDSFoodAnimation::print(std::ostream& stream) const {
  stream << className() << "{ GoodFood = " << (goodFood ? "true" : "false") << " }\n";
}

void TDSFoodAnimation::draw(TDSTurtle& t) {
  paintOrDraw(
      t, foodFigures, goodFood, std::max(halfWidth, halfHeight), x, y,
      [this](TDSTurtle& s, std::int16_t atX, std::int16_t atY) { drawFigure(s, atX, atY); });
}

void TDSFoodAnimation::drawFigure(TDSTurtle& t, std::int16_t atX, std::int16_t atY) {
  t.setHome(atX, atY);
  t.setBrush(goodFood ? goodFoodColour : badFoodColour);
  t.drawEllipse(halfWidth, halfHeight);
  t.releaseBrush();
}

// TDSHoleAnimation.

TDSHoleAnimation::TDSHoleAnimation(TDSAnimationWindow& aWindow, std::int16_t anX, std::int16_t aY)
    : TDSAnimation(aWindow, anX, aY, 100, 80) {}

void TDSHoleAnimation::print(std::ostream& stream) const { stream << className(); }

void TDSHoleAnimation::draw(TDSTurtle& t) {
  const std::uint64_t size = static_cast<std::uint64_t>(static_cast<std::uint16_t>(halfWidth))
                                 << 16 |
                             static_cast<std::uint16_t>(halfHeight);
  paintOrDraw(
      t, holeFigures, size, std::max(halfWidth, halfHeight), x, y,
      [this](TDSTurtle& s, std::int16_t atX, std::int16_t atY) { drawFigure(s, atX, atY); });
}

void TDSHoleAnimation::drawFigure(TDSTurtle& t, std::int16_t atX, std::int16_t atY) {
  const std::int16_t rx = static_cast<std::int16_t>(halfWidth / 2);
  const std::int16_t ry = static_cast<std::int16_t>(halfHeight / 2);
  t.setHome(atX, atY);
  t.setPen(PS_NULL, 0, black);
  for (const HoleRing& ring : holeRings) {
    t.setBrush(ring.colour);
    const double f = ring.factor;
    t.drawEllipse(truncatedToInt16(rx * f), truncatedToInt16(ry * f));
  }
  t.releaseBrush();
  t.releasePen();
}

// TDSAntAnimation.

static_assert(sizeof(TDSAntAnimation) == 64, "an ant figure fills one cache line");

TDSAntAnimation::TDSAntAnimation(TDSAnimationWindow& aWindow, std::int16_t aDirection,
                                 std::int16_t anX, std::int16_t aY)
    : TDSAnimation(aWindow, anX, aY, antReach, antReach), direction(aDirection) {}

void TDSAntAnimation::print(std::ostream& stream) const {
  stream << className() << "{ Direction = " << direction << " }\n";
}

TDSAnimation& TDSAntAnimation::setPosition(std::int16_t anX, std::int16_t aY) {
  phase = static_cast<std::int16_t>(phase == 3 ? 1 : phase + 1);
  return TDSAnimation::setPosition(anX, aY);
}

TDSAntAnimation& TDSAntAnimation::setDirection(std::int16_t aDirection) {
  direction = aDirection;
  window.animationChanged(*this);
  invalidate();
  return *this;
}

std::optional<std::uint64_t> TDSAntAnimation::figureKey() const {
  const auto bits = [](std::int16_t v) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(v));
  };
  return bits(x) << 48 | bits(y) << 32 | bits(direction) << 16 | bits(phase);
}

// The one-pixel lines (outlines, feelers, feet): the default pen, which is
// black, or a pen of the figure's colour.
TDSTurtle& TDSAntAnimation::thinPen(TDSTurtle& t) const {
  return colour == black ? t.releasePen() : t.setPen(PS_SOLID, 1, colour);
}

TDSAntAnimation& TDSAntAnimation::setColour(COLORREF aColour) {
  if (aColour == colour) return *this;
  colour = aColour;
  invalidate();
  return *this;
}

void TDSAntAnimation::showStateOf(const DSAnt& anAnt) {
  if (window.showsStateColours()) setColour(antStateColour(anAnt.state));
}

void TDSAntAnimation::draw(TDSTurtle& t) {
  paintOrDraw(
      t, antFigures, antPose(direction, phase, colour), antReach, x, y,
      [this](TDSTurtle& s, std::int16_t atX, std::int16_t atY) { drawFigure(s, atX, atY); });
}

void TDSAntAnimation::drawFigure(TDSTurtle& t, std::int16_t atX, std::int16_t atY) {
  const std::int16_t d = direction;
  if (colour != black) thinPen(t);
  // Middle body.
  t.setHome(atX, atY).setBrush(colour).penDown().home().drawEllipse(4, 4);
  // Rear body, behind the middle.
  t.home().setHeading(d).turn(90).penDown().forward(12).drawEllipse(7, 7);
  // Head, ahead of the middle.
  t.home().setHeading(d).turn(270).forward(8).drawEllipse(5, 5);
  // Feelers.
  t.home().setHeading(d).turn(-85).forward(12).turn(20).forward(8).turn(40).forward(8);
  t.home().setHeading(d).turn(-95).forward(12).turn(-20).forward(8).turn(-40).forward(8);
  if (phase >= 1 && phase <= 3)
    for (const LegPair& leg : legPhases[phase - 1])
      drawLegPair(t, leg.rootAngle, leg.rootDistance, leg.thighAngle, leg.kneeTurn, leg.footTurn);
  if (colour != black) t.releasePen();
}

void TDSAntAnimation::drawLegPair(TDSTurtle& t, std::int16_t rootAngle, std::int16_t rootDistance,
                                  std::int16_t thighAngle, std::int16_t kneeTurn,
                                  std::int16_t footTurn) {
  const std::int16_t d = direction;
  const auto negated = [](std::int16_t v) { return static_cast<std::int16_t>(-v); };
  // One leg: thigh and shin two pixels wide, the foot with the default pen.
  t.penUp().home().setHeading(d).turn(rootAngle).forward(rootDistance);
  t.penDown().setHeading(d).setPen(PS_SOLID, 2, colour);
  t.turn(thighAngle).forward(8).turn(kneeTurn).forward(10);
  thinPen(t).turn(footTurn).forward(15);
  // Its mirror image at the body axis.
  t.penUp()
      .home()
      .setHeading(d)
      .turn(static_cast<std::int16_t>(180 - rootAngle))
      .forward(rootDistance);
  t.penDown().setHeading(static_cast<std::int16_t>(d + 180)).setPen(PS_SOLID, 2, colour);
  t.turn(negated(thighAngle)).forward(8).turn(negated(kneeTurn)).forward(10);
  thinPen(t).turn(negated(footTurn)).forward(15);
}

void TDSAntAnimation::takeStepOf(const DSAnt& anAnt) {
  if (lag_ != nullptr) advancePhase(lag_->steps);
  takePoseOf(anAnt);
}

void TDSAntAnimation::catchUp() {
  if (!isBehind()) return;
  advancePhase(lag_->steps - 1);  // the last step's is advanced by setPosition
  takePoseOf(*lag_->ant);
}

void TDSAntAnimation::countStepsIn(TDSStepsBehind& counter) {
  if (lag_ != nullptr) {
    counter.steps += lag_->steps;
    counter.ant = lag_->ant;
  }
  lag_ = &counter;
  ownLag_.reset();
}

TDSStepsBehind& TDSAntAnimation::stepsBehind() {
  if (lag_ == nullptr) {
    ownLag_ = std::make_unique<TDSStepsBehind>();
    lag_ = ownLag_.get();
  }
  return *lag_;
}

void TDSAntAnimation::takePoseOf(const DSAnt& anAnt) {
  if (lag_ != nullptr) lag_->steps = 0;
  setDirection(drawingDirection(anAnt.direction));
  setPosition(windowCoordinate(anAnt.position.x()), windowCoordinate(anAnt.position.y()));
  if (carriedFood) updateCarriedFood();
}

// The phase that many calls of setPosition would have left: 1 -> 2 -> 3 -> 1.
void TDSAntAnimation::advancePhase(std::uint64_t steps) {
  phase = static_cast<std::int16_t>((static_cast<std::uint64_t>(phase - 1) + steps % 3) % 3 + 1);
}

TDSAntAnimation& TDSAntAnimation::updateCarriedFood() {
  TDSFoodAnimation* const animatedFood = carriedFood;
  PRECONDITION_AT(ant && animatedFood, module, 158);
  const DSPolarPoint offset(ant->direction, 15.0);
  const double r = offset.radius();
  const double a = offset.angle();
  animatedFood->setPosition(truncatedToInt16(x + r * std::cos(a)),
                            truncatedToInt16(y + r * std::sin(a)));
  return *this;
}
