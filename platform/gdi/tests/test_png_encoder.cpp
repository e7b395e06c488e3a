// PNG files of images, read back by Qt's decoder, one independent of ours.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

#include "platform/gdi/png/png_encoder.h"

namespace {

using gdi::Image;
using gdi::Pixel;

// The IHDR chunk's colour type: 2 for RGB, 3 for a palette.
int colourType(const std::string& png) { return static_cast<unsigned char>(png.at(25)); }

void expectDecodesTo(const std::string& png, const Image& image) {
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
  decoded = decoded.convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(decoded.width(), image.width());
  ASSERT_EQ(decoded.height(), image.height());
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) wrong += decoded.pixel(x, y) != image.pixel(x, y);
  EXPECT_EQ(wrong, 0);
}

// `colours` distinct colours over a picture of odd size, one a pixel in turn.
Image picture(int colours) {
  Image image(gdi::Size{67, 31}, gdi::whitePixel);
  int next = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x, next = (next + 1) % colours)
      image.row(y)[x] = 0xFF000000u | static_cast<Pixel>(next * 0x010203);
  return image;
}

struct PngCase {
  const char* name;
  Image image;
  int colourType;
};

class Png : public testing::TestWithParam<PngCase> {};

TEST_P(Png, DecodesToThePixelsWithAPaletteUpTo256Colours) {
  const PngCase& c = GetParam();
  std::string png;
  ASSERT_TRUE(gdi::EncodePng(c.image, png));
  EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(colourType(png), c.colourType);
  expectDecodesTo(png, c.image);
  std::string again;
  ASSERT_TRUE(gdi::EncodePng(Image(c.image), again));
  EXPECT_EQ(again, png);  // the bytes depend on the pixels alone
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, Png,
    testing::Values(PngCase{"OnePixel", Image(gdi::Size{1, 1}, gdi::blackPixel), 3},
                    PngCase{"Uniform", Image(gdi::Size{492, 473}, gdi::whitePixel), 3},
                    PngCase{"SevenColours", picture(7), 3},
                    PngCase{"TwoHundredFiftySixColours", picture(256), 3},
                    PngCase{"TwoHundredFiftySevenColours", picture(257), 2},
                    PngCase{"EveryPixelItsOwn", picture(67 * 31), 2}),
    [](const testing::TestParamInfo<PngCase>& param) { return param.param.name; });

TEST(PngFailures, TheNullImageHasNoFile) {
  std::string png = "left over";
  EXPECT_FALSE(gdi::EncodePng(Image(), png));
  EXPECT_TRUE(png.empty());
}

}  // namespace
