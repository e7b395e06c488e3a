#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "antmodel/dsant.h"
#include "views/tests/view_fixture.h"
#include "views/turtlefigure.h"

namespace {

using viewtest::black;
using viewtest::ProbeAnimation;
using viewtest::ViewTest;
using viewtest::white;

using AnimationTest = ViewTest;

TEST_F(AnimationTest, TheHoleIsFourRingsOfTheirRadiiAndColours) {
  auto* hole = new TDSHoleAnimation(*window, 300, 300);
  window->addAnimation(hole);
  struct Probe {
    int dx, dy;
    COLORREF colour;
  };
  // Along both axes from the centre: black to 32/25, dark grey to 40/32,
  // grey to 46/37, light grey to 50/40, then the white window.
  const Probe probes[] = {
      {0, 0, 0x000000},  {30, 0, 0x000000}, {35, 0, 0x404040}, {43, 0, 0x808080},
      {48, 0, 0xC4C4C4}, {52, 0, white},    {0, 23, 0x000000}, {0, 28, 0x404040},
      {0, 34, 0x808080}, {0, 38, 0xC4C4C4}, {0, 42, white},    {-48, 0, 0xC4C4C4},
  };
  for (const Probe& p : probes)
    EXPECT_EQ(pixel(300 + p.dx, 300 + p.dy), p.colour) << p.dx << ", " << p.dy;
  const RECT box = hole->boundingRect();  // larger than the figure
  EXPECT_EQ(box.left, 200);
  EXPECT_EQ(box.top, 220);
  EXPECT_EQ(box.right, 400);
  EXPECT_EQ(box.bottom, 380);
}

TEST_F(AnimationTest, FoodIsARedOrGreenCircleWithABlackOutline) {
  window->addAnimation(new TDSFoodAnimation(*window, true, 100, 100));
  window->addAnimation(new TDSFoodAnimation(*window, false, 200, 100));
  EXPECT_EQ(pixel(100, 100), RGB(100, 20, 20));
  EXPECT_EQ(pixel(200, 100), RGB(0, 255, 0));
  EXPECT_EQ(pixel(96, 100), black);
  EXPECT_EQ(pixel(94, 100), white);
}

TEST_F(AnimationTest, TheAntsHeadLiesAheadOfItsCentreInTheDirectionOfMotion) {
  // Drawing direction 90 moves toward increasing x, 270 toward decreasing x.
  window->addAnimation(new TDSAntAnimation(*window, 90, 100, 100));
  window->addAnimation(new TDSAntAnimation(*window, 270, 300, 100));
  EXPECT_EQ(pixel(100 + 10, 100), black);  // head, centre 8 ahead, radius 5
  EXPECT_EQ(pixel(100 - 17, 100), black);  // rear body, centre 12 behind, radius 7
  EXPECT_EQ(pixel(100 + 17, 100), white);
  EXPECT_EQ(pixel(300 - 10, 100), black);
  EXPECT_EQ(pixel(300 + 17, 100), black);
  EXPECT_EQ(pixel(300 - 17, 100), white);
}

TEST_F(AnimationTest, AMoveRepaintsOldAndNewPlaceInOnePassAndAdvancesTheLegs) {
  auto* ant = new TDSAntAnimation(*window, 90, 100, 100);
  window->addAnimation(ant);
  window->paints = 0;
  std::vector<std::int16_t> phases;
  for (int i = 0; i < 4; ++i) {
    ant->setPosition(100, 100);  // the same place still repaints and moves the legs
    phases.push_back(ant->getPhase());
  }
  EXPECT_EQ(phases, (std::vector<std::int16_t>{2, 3, 1, 2}));
  EXPECT_EQ(window->paints, 4);
  ant->setPosition(400, 400);
  EXPECT_EQ(window->paints, 5);
  EXPECT_EQ(pixel(100 - 17, 100), white);
  EXPECT_EQ(pixel(400 - 17, 400), black);
}

TEST_F(AnimationTest, TurningDamagesOnlyTheCurrentBoxAndKeepsThePhase) {
  auto* ant = new TDSAntAnimation(*window, 90, 100, 100);
  auto* far = new ProbeAnimation(*window, 500, 500);
  window->addAnimation(ant);
  window->addAnimation(far);
  far->draws = 0;
  window->paints = 0;
  ant->setDirection(270);
  EXPECT_EQ(window->paints, 1);
  EXPECT_EQ(far->draws, 0);
  EXPECT_EQ(ant->getPhase(), 1);
  EXPECT_EQ(pixel(100 + 17, 100), black);
}

TEST_F(AnimationTest, CarriedFoodGoesFifteenPixelsAheadOfTheAnt) {
  DSAnt model("DSAnt[1]", nullptr);
  auto* ant = new TDSAntAnimation(*window, 90, 300, 300);
  auto* food = new TDSFoodAnimation(*window, true, 50, 50);
  window->addAnimation(food);
  window->addAnimation(ant);
  ant->ant = &model;
  ant->carriedFood = food;
  struct Case {
    double direction;
    std::int16_t foodX, foodY;
  };
  for (const Case c : {Case{0.0, 325, 300}, Case{std::numbers::pi / 2, 310, 315}}) {
    model.direction = c.direction;
    ant->setPosition(310, 300);
    ant->updateCarriedFood();
    EXPECT_EQ(food->getX(), c.foodX);
    EXPECT_EQ(food->getY(), c.foodY);
  }
}

TEST(AnimationDeathTest, CarryingWithoutAnAntOrFoodIsAPreconditionFailure) {
  viewtest::CountingWindow window;
  TDSAntAnimation ant(window, 90, 300, 300);
  EXPECT_EXIT(ant.updateCarriedFood(), testing::ExitedWithCode(3),
              "Precondition violated: ant && animatedFood, file ANTANI, line 158");
}

TEST_F(AnimationTest, PrintsItsClassAndState) {
  TDSAntAnimation ant(*window, -45, 1, 2);
  TDSFoodAnimation bad(*window, false, 1, 2);
  TDSFoodAnimation good(*window, true, 1, 2);
  TDSHoleAnimation hole(*window, 1, 2);
  const auto printed = [](const classlib::Object& o) {
    std::ostringstream text;
    o.print(text);
    return text.str();
  };
  EXPECT_EQ(printed(ant), "TDSAntAnimation{ Direction = -45 }\n");
  EXPECT_EQ(printed(bad), "TDSFoodAnimation{ GoodFood = false }\n");
  EXPECT_EQ(printed(good), "TDSFoodAnimation{ GoodFood = true }\n");
  EXPECT_EQ(printed(hole), "TDSHoleAnimation");
  EXPECT_EQ(ant.isA(), 280);
  EXPECT_EQ(bad.isA(), 278);
  EXPECT_EQ(hole.isA(), 279);
  EXPECT_FALSE(bad.equals(good));
  EXPECT_TRUE(bad.equals(bad));
}

// Every distinct pose of the ant figure: the figure reads its direction through
// two headings, direction % 360 and (16-bit direction + 180) % 360, and its leg phase.
struct AntPose {
  std::int16_t direction;
  int phase;
};

std::vector<AntPose> everyAntPose() {
  std::set<std::pair<int, int>> headings;
  std::vector<AntPose> poses;
  for (int d = -32768; d <= 32767; ++d) {
    const auto direction = static_cast<std::int16_t>(d);
    const int mirrored = static_cast<std::int16_t>(direction + 180) % 360;
    if (!headings.insert({direction % 360, mirrored}).second) continue;
    for (int phase = 1; phase <= 3; ++phase) poses.push_back({direction, phase});
  }
  return poses;
}

TEST(AntFigureTest, NoPosePaintsOutsideItsDamageBox) {
  viewtest::CountingWindow window;
  constexpr int centre = 64;
  TDSAntAnimation ant(window, 0, centre, centre);
  HDC target = CreateCompatibleDC(nullptr);
  HBITMAP surface = CreateCompatibleBitmap(target, 2 * centre, 2 * centre);
  HBITMAP saved = SelectObject(target, surface);
  int left = centre, top = centre, right = centre, bottom = centre;  // painted, inclusive
  for (const AntPose& pose : everyAntPose()) {
    ant.setDirection(pose.direction);
    while (ant.getPhase() != pose.phase) ant.setPosition(centre, centre);
    {
      TDSTurtle turtle(target, true);
      ant.draw(turtle);
    }
    const gdi::Image& image = target->surface().image;
    for (int y = 0; y < image.height(); ++y) {
      const gdi::Pixel* row = image.row(y);
      for (int x = 0; x < image.width(); ++x)
        if (row[x] != gdi::whitePixel) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
  }
  SelectObject(target, saved);
  DeleteObject(surface);
  DeleteDC(target);
  // The box is the figure's reach: it covers every pose, and some pose touches its edge.
  const RECT box = ant.boundingRect();  // right and bottom exclusive
  EXPECT_GE(left, box.left);
  EXPECT_GE(top, box.top);
  EXPECT_LT(right, box.right);
  EXPECT_LT(bottom, box.bottom);
  const int reach = std::max({centre - left, centre - top, right - centre, bottom - centre});
  EXPECT_EQ(box.right - centre, reach + 1);
}

// A recorded figure paints what its turtle program draws and leaves the turtle
// as the program does, over whatever lies below and from any state the
// animations before it leave.
class RecordedFigureTest : public testing::Test {
 protected:
  static constexpr int side = 240;  // the hole's box and food at its edge fit
  static constexpr std::int16_t centre = 120;
  static constexpr int antSide = 80;

  struct Outcome {
    gdi::Image pixels;
    TDSTurtle::State state;
  };

  // Draws over a grey square, after a start that another figure may leave.
  template <typename Draw>
  static Outcome drawn(int start, int size, Draw draw) {
    HDC target = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(target, size, size);
    HBITMAP saved = SelectObject(target, bitmap);
    Outcome outcome;
    {
      TDSTurtle t(target, true);
      const auto middle = static_cast<std::int16_t>(size / 2);
      t.setHome(middle, middle).setBrush(RGB(128, 128, 128)).drawRectangle(60, 60).releaseBrush();
      if (start == 1) t.setHeading(-95).penUp().setBrush(RGB(9, 9, 9)).setHome(3, 4).forward(7);
      if (start == 2) t.setHeading(300).penDown().home();
      draw(t);
      outcome.state = t.state();
    }
    outcome.pixels = target->surface().image;
    SelectObject(target, saved);
    DeleteObject(bitmap);
    DeleteDC(target);
    return outcome;
  }

  template <typename Animation>
  static void expectPaintedAsDrawn(Animation& animation, int size, const std::string& what) {
    // The figure is one that can be recorded, so draw paints the recording.
    ASSERT_TRUE(recordTurtleFigure(size / 2, [&](TDSTurtle& t, std::int16_t x, std::int16_t y) {
      animation.drawFigure(t, x, y);
    })) << what;
    for (const int start : {0, 1, 2}) {
      const Outcome painted = drawn(start, size, [&](TDSTurtle& t) { animation.draw(t); });
      const Outcome program = drawn(start, size, [&](TDSTurtle& t) {
        animation.drawFigure(t, animation.getX(), animation.getY());
      });
      ASSERT_EQ(painted.pixels, program.pixels) << what << ", start " << start;
      ASSERT_EQ(painted.state, program.state) << what << ", start " << start;
    }
  }
};

TEST_F(RecordedFigureTest, EveryAntPosePaintsAsItsTurtleProgramDraws) {
  viewtest::CountingWindow window;
  constexpr auto middle = static_cast<std::int16_t>(antSide / 2);
  TDSAntAnimation ant(window, 0, middle, middle);
  for (const AntPose& pose : everyAntPose()) {
    ant.setDirection(pose.direction);
    while (ant.getPhase() != pose.phase) ant.setPosition(middle, middle);
    expectPaintedAsDrawn(
        ant, antSide,
        "direction " + std::to_string(pose.direction) + " phase " + std::to_string(pose.phase));
    if (HasFatalFailure()) return;
  }
}

TEST_F(RecordedFigureTest, TheHoleAndFoodPaintAsTheirTurtleProgramsDraw) {
  viewtest::CountingWindow window;
  TDSHoleAnimation hole(window, centre, centre);
  TDSFoodAnimation good(window, true, centre, centre), bad(window, false, 7, 230);
  expectPaintedAsDrawn(hole, side, "hole");
  expectPaintedAsDrawn(good, side, "good food");
  expectPaintedAsDrawn(bad, side, "bad food at the edge");
}

}  // namespace
