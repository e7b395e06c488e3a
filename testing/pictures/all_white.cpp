#include "testing/pictures/all_white.h"

#include <QImage>

#include "platform/user/headless.h"

namespace test_support {

bool isAllWhite(HWND window) {
  const QImage& image = user::ClientSurface(window);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return false;
  return true;
}

}  // namespace test_support
