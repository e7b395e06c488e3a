/*
 * Checks a pool that hands out shared copies of pictures. Memory let go is filled again, a copy
 * still held keeps its pixels, and a copy may outlive the pool. The tests copy numbered pictures
 * and compare whole images or addresses.
 */
#include <gtest/gtest.h>

#include <thread>

#include "tools/formix-run/frames/picture_copies.h"

namespace {

using gdi::Image;
using gdi::Pixel;

Image pictureNumbered(Pixel number) {
  Image picture(gdi::Size{8, 4}, gdi::whitePixel);
  // Offsets run from 0 to 31, so number 1 gives 100 to 131 and number 2 gives 200 to 231: no pixel
  // value is shared.
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      picture.row(y)[x] = 0xFF000000u + number * 100 + static_cast<Pixel>(8 * y + x);
  return picture;
}

TEST(PictureCopies, ACopyLetGoIsFilledAgainWithTheNextPicture) {
  PictureCopies copies(2);
  const Image first = pictureNumbered(1);
  const Image second = pictureNumbered(2);
  auto held = copies.copyOf(first);
  // Only the address is kept, to be compared after the reset and never read through.
  const Image* memory = held.get();
  EXPECT_EQ(*held, first);
  held.reset();
  held = copies.copyOf(second);
  EXPECT_EQ(held.get(), memory);
  EXPECT_EQ(*held, second);
}

TEST(PictureCopies, CopiesHeldKeepTheirPixelsWhateverComesAfter) {
  PictureCopies copies(1);
  const Image first = pictureNumbered(1);
  auto one = copies.copyOf(first);
  auto two = copies.copyOf(pictureNumbered(2));
  std::thread([moved = std::move(two)]() mutable { moved.reset(); }).join();  // let go elsewhere
  auto three = copies.copyOf(pictureNumbered(3));
  auto uniform = copies.copyOf(Image(gdi::Size{8, 4}, gdi::blackPixel));
  EXPECT_EQ(*one, first);
  EXPECT_EQ(*three, pictureNumbered(3));
  EXPECT_TRUE(uniform->isUniform());
  EXPECT_EQ(*uniform, Image(gdi::Size{8, 4}, gdi::blackPixel));
}

TEST(PictureCopies, CopiesMayOutliveWhatMadeThem) {
  std::shared_ptr<const Image> kept;
  {
    PictureCopies copies(4);
    kept = copies.copyOf(pictureNumbered(5));
  }
  EXPECT_EQ(*kept, pictureNumbered(5));
  kept.reset();
}

}  // namespace
