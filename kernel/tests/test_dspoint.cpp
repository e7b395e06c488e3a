#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "kernel/dspoint.h"

namespace {

std::string printed(const DSPoint& p) {
  std::ostringstream out;
  out << p;
  return out.str();
}

TEST(Point, CartesianAnglesLieInZeroToTwoPi) {
  EXPECT_EQ(DSCartesianPoint(0, 0).angle(), 0.0);
  EXPECT_EQ(DSCartesianPoint(0, 0).radius(), 0.0);
  EXPECT_DOUBLE_EQ(DSCartesianPoint(0, -1).angle(), 3 * pi / 2);
  const DSCartesianPoint p(3, 4);
  EXPECT_EQ(p.radius(), 5.0);
  EXPECT_EQ(p.squaredLength(), 25.0);
  EXPECT_EQ(p.dot(DSCartesianPoint(1, 2)), 11.0);
}

TEST(Point, PolarKeepsTheSignedRemainderOfItsAngle) {
  const DSPolarPoint down(-pi / 2, 1);
  EXPECT_EQ(down.angle(), -pi / 2);
  EXPECT_NEAR(down.x(), 0.0, 1e-15);
  EXPECT_EQ(down.y(), -1.0);
  EXPECT_DOUBLE_EQ(DSPolarPoint(5 * pi, 1).angle(), pi);
  EXPECT_EQ(DSPolarPoint(1.0, -2.0).radius(), -2.0);

  DSPolarPoint p(0, 0);
  p.setXY(0, -1);
  EXPECT_DOUBLE_EQ(p.angle(), 3 * pi / 2);
  EXPECT_EQ(p.radius(), 1.0);
}

TEST(Point, CartesianSetPolarGoesThroughTheReducedAngle) {
  DSCartesianPoint p(0, 0);
  p.setPolar(2 * twoPi + pi / 2, 2);
  const double reduced = std::fmod(2 * twoPi + pi / 2, twoPi);
  EXPECT_EQ(p.x(), 2 * std::cos(reduced));
  EXPECT_EQ(p.y(), 2 * std::sin(reduced));
}

TEST(Point, ArithmeticYieldsAHandleInTheLeftOperandsForm) {
  const DSCartesianPoint a(1, 2), b(3, 4);
  auto sum = a + b;
  EXPECT_EQ(sum.point().isA(), classDSPoint);
  EXPECT_NE(dynamic_cast<const DSCartesianPoint*>(&sum.point()), nullptr);
  EXPECT_EQ(sum.x(), 4.0);
  EXPECT_EQ(sum.y(), 6.0);
  EXPECT_EQ(a.x(), 1.0);  // operands unchanged
  EXPECT_EQ(b.y(), 4.0);

  const DSPolarPoint polar(0, 1);
  auto mixed = polar + b;
  EXPECT_NE(dynamic_cast<const DSPolarPoint*>(&mixed.point()), nullptr);
  EXPECT_DOUBLE_EQ(mixed.x(), 4.0);

  auto scaled = a * 2.0;
  EXPECT_EQ(scaled.y(), 4.0);
  auto quotient = b / a;
  EXPECT_EQ(quotient.x(), 3.0);
  EXPECT_EQ(quotient.y(), 2.0);
  EXPECT_EQ(sum.squaredLength(), 52.0);
  EXPECT_EQ(sum.dot(a), 16.0);
}

TEST(Point, InPlaceArithmeticChangesAndReturnsThePoint) {
  DSCartesianPoint a(1, 2);
  DSPoint& result = (a += DSCartesianPoint(3, 4));
  EXPECT_EQ(&result, &a);
  EXPECT_EQ(a.x(), 4.0);
  EXPECT_EQ(a.y(), 6.0);
  a -= 1.0;
  EXPECT_EQ(a.x(), 3.0);
}

TEST(Point, EqualityComparesComputedCoordinatesExactly) {
  EXPECT_TRUE(DSCartesianPoint(1, 0).equals(DSPolarPoint(0, 1)));
  EXPECT_FALSE(DSPolarPoint(pi / 2, 1).equals(DSCartesianPoint(0, 1)));  // cos(pi/2) != 0
  const DSCartesianPoint a(1, 2);
  auto handle = a + 0.0;
  EXPECT_FALSE(handle.equals(a));
  EXPECT_FALSE(handle.equals(handle));
  EXPECT_TRUE(a.equals(handle));  // a handle answers with its point's coordinates
}

TEST(Point, PrintForms) {
  EXPECT_EQ(printed(DSCartesianPoint(1.5, -2)), "1.5 -2");
  EXPECT_EQ(printed(DSPolarPoint(pi / 2, 2)), "0.5pi 2");
  EXPECT_EQ(printed(DSCartesianPoint(1, 1) + 1.0), "");
}

TEST(PointDeathTest, HandlesCannotBeCopiedAndOnlyPointsConvert) {
  auto handle = DSCartesianPoint(1, 2) + 1.0;
  EXPECT_EXIT((void)(handle + 1.0), testing::ExitedWithCode(3),
              "Assertion failed: 0, file DSPOINT, line 61");
  EXPECT_EXIT(asPoint(nullptr), testing::ExitedWithCode(3),
              "Precondition violated: o && o->isA\\(\\) == classDSPoint, file DSPOINT, line 28");
}

}  // namespace
