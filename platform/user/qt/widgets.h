#pragma once
// For tests of programs on the widget presentation: the Qt widget that shows a
// window, so a test can look at it or click it as a user would.

#include <QWidget>

#include "platform/user/types.h"

namespace user::qt {

// A frame's QMainWindow, an MDI child's QMdiSubWindow, a dialog's QDialog, a
// control's QLabel, QLineEdit or QPushButton, a plain child's client widget,
// the MDI client's QMdiArea; null for a window shown by nothing.
[[nodiscard]] QWidget* WidgetOf(HWND window);

}  // namespace user::qt
