#include "platform/user/qt/keyboard.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QWidget>

#include "platform/user/user.h"
#include "platform/user/window.h"

namespace user::qt {
namespace {

// A dialog handles its keys itself: Tab steps, Enter presses its default button.
bool inDialog(const QObject& widget) {
  const auto* shown = qobject_cast<const QWidget*>(&widget);
  return shown && qobject_cast<const QDialog*>(shown->window());
}

bool stepsFocus(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) &&
         !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The button of `window` that Enter presses: its default push button, where
// it can be pressed.
HWND defaultButtonOf(HWND window) {
  const Window* parent = Find(window);
  if (!parent) return nullptr;
  for (HWND child : parent->children)
    if (child->control == Control::button && (child->style & 0xF) == BS_DEFPUSHBUTTON &&
        IsWindowVisible(child) && IsWindowEnabled(child))
      return child;
  return nullptr;
}

}  // namespace

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || inDialog(*watched)) return false;
  const auto& key = *static_cast<const QKeyEvent*>(event);
  if (stepsFocus(key)) return true;  // nowhere to go
  const Window* control = Find(window_);
  const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
  if (enter && control && control->control == Control::edit) {
    if (HWND button = defaultButtonOf(control->parent)) {
      SendMessage(button, BM_CLICK, 0, 0);
      return true;
    }
  }
  return false;
}

bool FocusShownAfterKeys::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A key that is a shortcut (Alt+F for a menu) comes as ShortcutOverride only.
  if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
  auto* target = qobject_cast<QWidget*>(watched);
  // While a menu is open the window it belongs to stays the active one.
  for (QWidget* window : {QApplication::activeWindow(), target ? target->window() : nullptr}) {
    if (!window || window->testAttribute(Qt::WA_KeyboardFocusChange)) continue;
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focus = window->focusWidget()) focus->update();
  }
  return false;
}

}  // namespace user::qt
