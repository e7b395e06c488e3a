// The client surfaces at the screen's scale factor (QT_SCALE_FACTOR, one
// process per factor): each surface pixel a square of whole device pixels.
#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <cstdlib>

#include "platform/user/qt/tests/frame.h"
#include "platform/user/qt/widgets.h"

namespace {

struct Scaled : RunningApp {
  [[nodiscard]] HWND colony() const { return app.frame->colony->HWindow; }
  [[nodiscard]] QWidget* surfaceWidget() const {
    return static_cast<QMdiSubWindow*>(user::qt::WidgetOf(colony()))->widget();
  }
};

// Lines one pixel wide in both directions and a diagonal: blending or uneven
// blocks show at once.
void drawPixelArt(HWND window) {
  RECT area;
  GetClientRect(window, &area);
  HDC dc = GetDC(window);
  for (int x = 1; x < area.right; x += 3) {
    MoveTo(dc, x, 0);
    LineTo(dc, x, area.bottom);
  }
  for (int y = 2; y < area.bottom; y += 5) {
    MoveTo(dc, 0, y);
    LineTo(dc, area.right, y);
  }
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  HGDIOBJ old = SelectObject(dc, red);
  MoveTo(dc, 0, 0);
  LineTo(dc, area.right, area.bottom);
  SelectObject(dc, old);
  DeleteObject(red);
  ReleaseDC(window, dc);
}

TEST_F(Scaled, EverySurfacePixelIsASquareOfWholeDevicePixels) {
  const char* asked = std::getenv("QT_SCALE_FACTOR");
  ASSERT_NE(asked, nullptr) << "run with QT_SCALE_FACTOR set";
  QWidget* widget = surfaceWidget();
  const qreal scale = widget->devicePixelRatio();
  EXPECT_DOUBLE_EQ(scale, std::atof(asked));
  const int k = static_cast<int>(std::floor(scale + 1e-6));
  // The window's client area has as many pixels as fit whole.
  const QSize surface = user::qt::toQSize(user::ClientSurface(colony()).size());
  EXPECT_EQ(surface, QSize(static_cast<int>(widget->width() * scale / k + 1e-6),
                           static_cast<int>(widget->height() * scale / k + 1e-6)));
  RECT client;
  GetClientRect(colony(), &client);
  EXPECT_EQ(QSize(client.right, client.bottom), surface);

  drawPixelArt(colony());
  settle();
  const QImage drawn = user::qt::imageOver(user::ClientSurface(colony()));
  const QImage shown = widget->grab().toImage();
  ASSERT_GE(shown.width(), surface.width() * k);
  ASSERT_GE(shown.height(), surface.height() * k);
  int wrong = 0;
  for (int y = 0; y < surface.height() * k; ++y)
    for (int x = 0; x < surface.width() * k; ++x)
      wrong += (shown.pixel(x, y) | 0xff000000) != (drawn.pixel(x / k, y / k) | 0xff000000);
  EXPECT_EQ(wrong, 0);
}

// Text and controls follow the screen's own scale: their places are logical
// pixels, as the window gave them.
TEST_F(Scaled, ControlsKeepTheirPlacesInLogicalPixels) {
  const HWND control = app.frame->control->HWindow;
  HWND button = CreateWindow("BUTTON", "Start", WS_CHILD | WS_VISIBLE, 25, 20, 140, 30, control,
                             reinterpret_cast<HMENU>(101), nullptr, nullptr);
  settle();
  auto* shown = qobject_cast<QPushButton*>(user::qt::WidgetOf(button));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->geometry(), QRect(25, 20, 140, 30));
  EXPECT_DOUBLE_EQ(shown->devicePixelRatio(), std::atof(std::getenv("QT_SCALE_FACTOR")));
}

}  // namespace
