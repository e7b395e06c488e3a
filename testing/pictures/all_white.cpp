#include "testing/pictures/all_white.h"

#include "platform/user/headless.h"

namespace test_support {

bool isAllWhite(HWND window) {
  const gdi::Image& image = user::ClientSurface(window);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != gdi::whitePixel) return false;
  return true;
}

}  // namespace test_support
