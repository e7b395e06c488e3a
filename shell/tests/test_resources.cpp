// The icon "AnAnt".
#include <gtest/gtest.h>

#include <QColor>
#include <set>

#include "platform/user/qt/conversions.h"
#include "platform/user/user.h"
#include "shell/anticon.h"
#include "shell/resources.h"

namespace {

TEST(AntIcon, IsSixtyFourSquarePixelsInTheSixteenStandardColours) {
  const QImage icon = antIconPicture();
  ASSERT_EQ(icon.size(), QSize(64, 64));
  const std::set<QRgb> standard{0xff000000, 0xff800000, 0xff008000, 0xff808000,
                                0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
                                0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00,
                                0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff};
  EXPECT_LE(icon.colorCount(), 16);
  std::set<QRgb> used;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) used.insert(icon.pixel(x, y));
  for (QRgb colour : used) EXPECT_TRUE(standard.count(colour)) << std::hex << colour;
  EXPECT_GE(used.size(), 4u);                  // a picture, not a plain square
  EXPECT_EQ(icon.pixel(31, 29), 0xff000000u);  // the ant's black body in the middle
}

TEST(AntIcon, IsDrawnAtTheSizesOfIconThemesOnATransparentGround) {
  for (const int side : {16, 48, 256}) {
    const QImage icon = antIconAtSize(side);
    ASSERT_EQ(icon.size(), QSize(side, side));
    EXPECT_TRUE(icon.hasAlphaChannel());
    EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << side;  // outside the round ground
    EXPECT_EQ(qAlpha(icon.pixel(side - 1, side - 1)), 0) << side;
    const QRgb body = icon.pixel(side * 31 / 64, side * 29 / 64);
    EXPECT_EQ(body, 0xff000000u) << side << ": " << std::hex << body;
  }
}

TEST(AntIcon, IsRegisteredUnderItsName) {
  registerFormixResources();
  const HICON icon = LoadIcon(nullptr, antIconName);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(IconPicture(icon)->size(), (gdi::Size{64, 64}));
}

// The picture kept as data is the one the painter draws, pixel for pixel.
TEST(AntIcon, IsRegisteredAsItIsDrawn) {
  registerFormixResources();
  const gdi::Image drawn = user::qt::imageFrom(antIconPicture());
  const gdi::Image& registered = *IconPicture(LoadIcon(nullptr, antIconName));
  ASSERT_EQ(registered.size(), drawn.size());
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x)
      ASSERT_EQ(registered.pixel(x, y), drawn.pixel(x, y)) << x << ", " << y;
}

}  // namespace
