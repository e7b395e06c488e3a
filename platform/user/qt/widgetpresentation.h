#pragma once
// The window stand-in's presentation on Qt Widgets: a widget for every window,
// Qt timers for SetTimer, QMessageBox for MessageBox, Qt's event loop.

#include <QPointer>
#include <QTimer>
#include <map>
#include <memory>
#include <utility>

#include "platform/user/qt/keyboard.h"
#include "platform/user/window.h"

namespace user::qt {

class WidgetPresentation final : public Presentation {
 public:
  WidgetPresentation();
  ~WidgetPresentation() override;

  std::unique_ptr<WindowPresenter> present(HWND window) override;
  void workPending() override;
  void quit(int exitCode) override;
  void armTimer(HWND window, UINT id, WORD periodMs) override;
  void disarmTimer(HWND window, UINT id) override;
  int showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                     UINT style) override;
  void runModal(HWND dialog) override;
  void runLoop() override;
  // The hourglass over every window while the program is busy.
  void showCursor(const Cursor& cursor) override;

 private:
  // A modal box or dialog answers the user: it shows the arrow, even while
  // the program that opened it is busy.
  class ArrowWhileModal {
   public:
    explicit ArrowWhileModal(bool busy);
    ~ArrowWhileModal();
    ArrowWhileModal(const ArrowWhileModal&) = delete;
    ArrowWhileModal& operator=(const ArrowWhileModal&) = delete;

   private:
    bool busy_;
  };

  void deliverWhileIdle(HWND window, UINT id, QPointer<QTimer> timer);

  FocusShownAfterKeys focusShownAfterKeys_;
  bool workScheduled_ = false;
  bool busy_ = false;  // the hourglass is shown
  std::map<std::pair<HWND, UINT>, QPointer<QTimer>> timers_;
};

}  // namespace user::qt
