#pragma once
// The window stand-in's presentation in a web page: an element of the page
// for every window (presentation.js makes and keeps them), the page's timers
// for SetTimer, a box of the page for MessageBox, the browser's event loop.
//
// Changes are shown once per display frame: a window that changes thousands
// of times a second (a run at a period of 0 ms) costs its work, not the page's
// layout. A modal dialog waits in the browser's event loop (the build's
// asynchronous calls), so the page answers and the run timer ticks on meanwhile.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/gdi/geometry.h"
#include "platform/user/window.h"

namespace user::web {

class WebPresentation final : public Presentation {
 public:
  WebPresentation();
  ~WebPresentation() override;
  WebPresentation(const WebPresentation&) = delete;
  WebPresentation& operator=(const WebPresentation&) = delete;

  // The one installed, or null.
  [[nodiscard]] static WebPresentation* current();

  std::unique_ptr<WindowPresenter> present(HWND window) override;
  void workPending() override;
  void quit(int exitCode) override;
  void armTimer(HWND window, UINT id, WORD periodMs) override;
  void disarmTimer(HWND window, UINT id) override;
  // A box of the page that the user closes; the program goes on at once with
  // the default button's answer. Every box of the program has only OK, and a
  // fatal one is the program's last word: nothing waits for the answer.
  int showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                     UINT style) override;
  void runModal(HWND dialog) override;
  // The browser's event loop is the program's: nothing to run here.
  void runLoop() override {}
  void showCursor(const Cursor& cursor) override;

  // A window's element is to be brought up to date at the next frame.
  void changed(HWND window);
  void forget(HWND window);
  // Brings every element up to date now.
  void flush();

  // Around each slice of ticks of a timer at a period of 0: the program may
  // hold back what only the slice's last state needs (a picture no screen
  // would show in between).
  std::function<void()> sliceBegins;
  std::function<void()> sliceEnds;

  // Where a maximised MDI child goes back to when it is restored.
  std::map<HWND, gdi::Rect> restoredPlacement;

 private:
  std::vector<HWND> changed_;
};

}  // namespace user::web
