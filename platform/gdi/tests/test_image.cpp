#include <gtest/gtest.h>

#include <utility>

#include "platform/gdi/image.h"

namespace {

using gdi::Image;
using gdi::Pixel;
using gdi::Size;

constexpr Pixel red = gdi::toPixel(RGB(255, 0, 0));

TEST(Images, PixelsAreOpaqueWithRedInTheThirdByte) {
  EXPECT_EQ(gdi::toPixel(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
  EXPECT_EQ(gdi::toColour(0xFF123456u), RGB(0x12, 0x34, 0x56));
}

// A picture of one colour reads as that colour everywhere and keeps its
// pixels unwritten until the first change.
TEST(Images, AUniformImageReadsItsColourUntilItsFirstChange) {
  Image image(Size{3, 2}, red);
  ASSERT_TRUE(image.isUniform());
  EXPECT_EQ(image.data(), nullptr);
  EXPECT_EQ(std::as_const(image).row(1)[2], red);
  EXPECT_EQ(image.pixel(0, 0), red);

  image.row(1)[2] = gdi::whitePixel;
  EXPECT_FALSE(image.isUniform());
  ASSERT_NE(image.data(), nullptr);
  EXPECT_EQ(image.pixel(2, 1), gdi::whitePixel);
  EXPECT_EQ(image.pixel(1, 1), red);  // the rest keeps the colour
  EXPECT_EQ(image.pixel(0, 0), red);

  image.fill(gdi::blackPixel);
  EXPECT_TRUE(image.isUniform());
  EXPECT_EQ(image.pixel(2, 1), gdi::blackPixel);
}

TEST(Images, EqualMeansSameSizeAndPixelsHoweverKept) {
  Image uniform(Size{4, 4}, red);
  Image written(Size{4, 4}, gdi::whitePixel);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) written.row(y)[x] = red;
  EXPECT_EQ(uniform, written);
  EXPECT_EQ(written, uniform);
  written.row(3)[3] = gdi::blackPixel;
  EXPECT_NE(uniform, written);
  EXPECT_NE(uniform, Image(Size{4, 3}, red));
  EXPECT_NE(uniform, Image(Size{4, 4}, gdi::blackPixel));

  const Image copy = written;
  EXPECT_EQ(copy, written);
  written.row(0)[0] = gdi::blackPixel;  // a copy has pixels of its own
  EXPECT_EQ(copy.pixel(0, 0), red);
  const Image moved = std::move(written);
  EXPECT_EQ(moved.pixel(0, 0), gdi::blackPixel);
  EXPECT_TRUE(written.isNull());  // NOLINT(bugprone-use-after-move): what a move leaves
}

TEST(Images, ACopyAssignedIntoTheSameSizeTakesEveryPixelHoweverKept) {
  Image written(Size{4, 3}, gdi::whitePixel);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) written.row(y)[x] = 0xFF000000u + static_cast<Pixel>(4 * y + x);
  const Image uniform(Size{4, 3}, red);

  Image target(Size{4, 3}, gdi::blackPixel);
  target.row(1)[1] = red;  // pixels of its own, to be reused
  target = written;
  EXPECT_EQ(target, written);
  EXPECT_FALSE(target.isUniform());
  target = uniform;
  EXPECT_EQ(target, uniform);
  EXPECT_TRUE(target.isUniform());
  target = written;  // from uniform back to written pixels
  EXPECT_EQ(target, written);
  EXPECT_FALSE(target.isUniform());
  written.row(0)[0] = red;  // still pixels of its own
  EXPECT_EQ(target.pixel(0, 0), 0xFF000000u);

  const Image smaller(Size{2, 2}, red);
  target = smaller;
  EXPECT_EQ(target, smaller);
  const Image null;
  target = null;
  EXPECT_TRUE(target.isNull());
}

TEST(Images, AnEmptySizeGivesTheNullImage) {
  for (const Size size : {Size{0, 5}, Size{5, 0}, Size{-1, 3}}) {
    const Image image(size, red);
    EXPECT_TRUE(image.isNull());
    EXPECT_EQ(image.size(), Size{});
    EXPECT_EQ(image, Image());
  }
}

}  // namespace
