#pragma once
// The keyboard as the platform has it in a window that is not a dialog: Tab
// and Shift+Tab move nothing, the focus stays where it is (only a dialog steps
// through its controls), and Enter in an edit field presses the window's
// default button, as in a form. And focus frames show once the keyboard has
// been used, as they do after Tab in Qt.

#include <QObject>

#include "platform/user/types.h"

namespace user::qt {

// Watches the keys that reach the widget of `window` (a control, or an MDI
// child itself); lives as long as the widget.
class WindowKeys final : public QObject {
 public:
  WindowKeys(QObject* widget, HWND window) : QObject(widget), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  HWND window_;
};

// For the whole program: after a key, the windows show where the focus is.
class FocusShownAfterKeys final : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace user::qt
