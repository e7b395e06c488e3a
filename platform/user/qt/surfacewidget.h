#pragma once
// Shows a window's client surface; tells the window when Qt gives it a new size.

#include <QWidget>

#include "user/types.h"

namespace user::qt {

class SurfaceWidget : public QWidget {
 public:
  SurfaceWidget(HWND window, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  HWND window_;
};

}  // namespace user::qt
