// The figures of the colony window: ants with moving legs that may carry food,
// the ant hole and the food items. Each knows its centre and damage box in
// client coordinates, draws itself with a turtle and reports its damage to the
// window whenever it changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/classlib/object.h"
#include "platform/gdi/gdi.h"
#include "views/animationwindow.h"

class DSAnt;
class TDSAnimationWindow;
class TDSTurtle;

inline constexpr classlib::ClassType classTDSFoodAnimation = 278;
inline constexpr classlib::ClassType classTDSHoleAnimation = 279;
inline constexpr classlib::ClassType classTDSAntAnimation = 280;

// The colours of the food figures: good food dark red, bad food green.
inline constexpr COLORREF goodFoodColour = 0x141464;
inline constexpr COLORREF badFoodColour = 0x00FF00;

// The colour an ant of `state` (DSAntState) is drawn in when the window shows
// the states (TDSAnimationWindow::setColoursByState): told apart also by those
// with a colour vision deficiency, and none of them a colour of the food or
// the hole.
[[nodiscard]] COLORREF antStateColour(std::int16_t state);

class TDSAnimation : public classlib::Object {
 public:
  // Damages the box at once; the window's addAnimation damages it again.
  TDSAnimation(TDSAnimationWindow& aWindow, std::int16_t anX, std::int16_t aY,
               std::int16_t aHalfWidth, std::int16_t aHalfHeight);

  [[nodiscard]] classlib::HashValue hash() const override;
  [[nodiscard]] bool equals(const classlib::Object& other) const override { return &other == this; }

  // Repaints the old and the new place in one batch.
  virtual TDSAnimation& setPosition(std::int16_t anX, std::int16_t aY);
  [[nodiscard]] virtual std::int16_t getX() const { return x; }
  [[nodiscard]] virtual std::int16_t getY() const { return y; }
  // (x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight), right and bottom exclusive.
  [[nodiscard]] virtual RECT boundingRect() const;
  virtual void draw(TDSTurtle& turtle) = 0;
  virtual TDSAnimation& invalidate();

  // Animations of one class with the same key paint the same pixels over
  // whatever lies below and leave the turtle the same, so of several drawn in
  // one pass only the last need be. None: the figure is its own.
  [[nodiscard]] virtual std::optional<AnimationGrid::FigureKey> figureKey() const {
    return std::nullopt;
  }
  // Takes the place and pose the figure put off while the window did not draw;
  // the window calls it before it draws again.
  virtual void catchUp() {}

 protected:
  std::int16_t x;
  std::int16_t y;
  std::int16_t halfWidth;
  std::int16_t halfHeight;
  TDSAnimationWindow& window;
};

class TDSFoodAnimation : public TDSAnimation {
 public:
  TDSFoodAnimation(TDSAnimationWindow& aWindow, bool isGoodFood, std::int16_t anX, std::int16_t aY);

  [[nodiscard]] classlib::ClassType isA() const override { return classTDSFoodAnimation; }
  [[nodiscard]] const char* className() const override { return "TDSFoodAnimation"; }
  void print(std::ostream& stream) const override;
  // Paints the figure recorded for its kind, or draws it.
  void draw(TDSTurtle& turtle) override;

  [[nodiscard]] bool isGood() const { return goodFood; }

  // The figure with turtle commands at (atX, atY), as draw paints it.
  void drawFigure(TDSTurtle& turtle, std::int16_t atX, std::int16_t atY);

 private:
  bool goodFood;
};

class TDSHoleAnimation : public TDSAnimation {
 public:
  TDSHoleAnimation(TDSAnimationWindow& aWindow, std::int16_t anX, std::int16_t aY);

  [[nodiscard]] classlib::ClassType isA() const override { return classTDSHoleAnimation; }
  [[nodiscard]] const char* className() const override { return "TDSHoleAnimation"; }
  void print(std::ostream& stream) const override;
  // Paints the figure recorded for its size, or draws it.
  void draw(TDSTurtle& turtle) override;
  // The figure with turtle commands at (atX, atY), as draw paints it.
  void drawFigure(TDSTurtle& turtle, std::int16_t atX, std::int16_t atY);
};

// The steps of an ant that its figure put off while the window did not draw.
struct TDSStepsBehind {
  std::uint64_t steps = 0;
  const DSAnt* ant = nullptr;  // whose steps they are
};

// Aligned on a cache line, which it fills: a step of a large colony touches
// the figure of an ant chosen at random.
class alignas(64) TDSAntAnimation : public TDSAnimation {
 public:
  TDSAntAnimation(TDSAnimationWindow& aWindow, std::int16_t aDirection, std::int16_t anX,
                  std::int16_t aY);

  [[nodiscard]] classlib::ClassType isA() const override { return classTDSAntAnimation; }
  [[nodiscard]] const char* className() const override { return "TDSAntAnimation"; }
  void print(std::ostream& stream) const override;
  // Advances the leg phase 1 -> 2 -> 3 -> 1, also when the place stays the same.
  TDSAnimation& setPosition(std::int16_t anX, std::int16_t aY) override;
  // Paints the figure recorded for its pose, or draws it.
  void draw(TDSTurtle& turtle) override;
  // Its place, direction and leg phase: an ant figure depends on nothing else.
  [[nodiscard]] std::optional<AnimationGrid::FigureKey> figureKey() const override;

  // Drawing direction in degrees; the head points that way minus 90.
  virtual TDSAntAnimation& setDirection(std::int16_t aDirection);
  [[nodiscard]] virtual std::int16_t getDirection() const { return direction; }
  virtual void drawLegPair(TDSTurtle& turtle, std::int16_t rootAngle, std::int16_t rootDistance,
                           std::int16_t thighAngle, std::int16_t kneeTurn, std::int16_t footTurn);
  // Moves the carried food 15 pixels ahead of the ant.
  virtual TDSAntAnimation& updateCarriedFood();
  // The colour of the figure's body, feelers and legs; black unless set.
  TDSAntAnimation& setColour(COLORREF aColour);
  // Takes the colour of the ant's state when the window shows the states.
  void showStateOf(const DSAnt& anAnt);
  [[nodiscard]] COLORREF getColour() const { return colour; }

  // The ant moved or changed otherwise: the figure takes its direction and
  // place, and moves the food it carries. While the window does not draw, a
  // figure that carries nothing only counts the steps and takes the pose of
  // the last when it follows again or the window draws again (catchUp), with
  // the leg phase it would have reached: that is what a picture would show.
  // A carrying figure follows every step, for its food stays where the last
  // step before the drop put it.
  void follow(const DSAnt& anAnt) {
    if (window.isDrawing() || carriedFood) return takeStepOf(anAnt);
    TDSStepsBehind& behind = stepsBehind();
    behind.ant = &anAnt;
    ++behind.steps;
  }
  void catchUp() override;
  // Whether steps are put off, waiting for the next follow or catchUp.
  [[nodiscard]] bool isBehind() const { return lag_ != nullptr && lag_->steps > 0; }
  // From now on the steps put off are counted in `counter`, which the caller
  // keeps and which outlives the figure's use of it: a large colony's put-off
  // steps are then counted side by side rather than each in its own figure.
  void countStepsIn(TDSStepsBehind& counter);
  // The caller's counter given to countStepsIn, or nullptr while the figure counts its own.
  [[nodiscard]] TDSStepsBehind* callersStepCounter() const { return ownLag_ ? nullptr : lag_; }

  [[nodiscard]] std::int16_t getPhase() const { return phase; }

  // The figure with turtle commands at (atX, atY), as draw paints it: body,
  // feelers and the legs of the phase.
  void drawFigure(TDSTurtle& turtle, std::int16_t atX, std::int16_t atY);

  DSAnt* ant = nullptr;                     // not owned
  TDSFoodAnimation* carriedFood = nullptr;  // not owned: the window owns every animation

 private:
  TDSTurtle& thinPen(TDSTurtle& t) const;
  void takeStepOf(const DSAnt& anAnt);
  void takePoseOf(const DSAnt& anAnt);
  void advancePhase(std::uint64_t steps);
  TDSStepsBehind& stepsBehind();

  std::int16_t direction;
  std::int16_t phase = 1;
  COLORREF colour = 0x000000;
  TDSStepsBehind* lag_ = nullptr;           // the counter in use: ownLag_ or the caller's
  std::unique_ptr<TDSStepsBehind> ownLag_;  // made when needed, unless the caller keeps one
};
