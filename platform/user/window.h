#pragma once
// The object behind a window handle, and the hooks a presentation (the Qt
// Widgets layer) attaches to it. Programs only use the handles.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/user/types.h"

namespace user {

// What a presentation shows of one window; told of every change worth showing.
class WindowPresenter {
 public:
  virtual ~WindowPresenter() = default;
  virtual void surfaceChanged(const gdi::Rect&) {}
  virtual void textChanged() {}
  virtual void placementChanged() {}
  virtual void visibilityChanged() {}
  virtual void enabledChanged() {}
  virtual void systemMenuChanged() {}
  // What assistive technology tells of the window (SetWindowDescription).
  virtual void descriptionChanged() {}
  // The menu bar of this top-level window changed (items, states, the window list).
  virtual void menuChanged() {}
  // Of an MDI client: arrange the children as WM_MDITILE, WM_MDICASCADE or
  // WM_MDIICONARRANGE ask; answers false to leave it to the headless layout.
  virtual bool arrange(UINT /*message*/) { return false; }
  // Of an MDI child: it became the active one.
  virtual void activated() {}
  // EndDialog ended the modal dialog this window shows.
  virtual void dialogEnded(int /*result*/) {}
};

enum class Control { none, staticText, edit, button, mdiClient };

// What an MDI client keeps: the popup that lists its children and the active one.
struct MdiState {
  HMENU windowMenu = nullptr;  // not owned; part of the frame's menu bar
  int windowMenuBase = 0;      // items of its own, before the list of children
  UINT firstChildId = 0;
  HWND active = nullptr;
};

class Window {
 public:
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  std::string className;
  unsigned long serial = 0;  // creation order among all windows
  Control control = Control::none;
  WNDPROC procedure = nullptr;
  std::string text;
  std::string description;  // for assistive technology
  DWORD style = 0;
  int id = 0;  // control id of a child window
  HWND parent = nullptr;
  std::vector<HWND> children;
  gdi::Rect placement;   // whole window, in the parent's client coordinates
  gdi::Surface surface;  // the client area
  gdi::Area update;      // area waiting for WM_PAINT
  bool erase = false;    // the update area needs WM_ERASEBKGND first
  bool painted = false;  // BeginPaint ran during the current WM_PAINT
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  HMENU menu = nullptr;  // menu bar of a top-level window
  HMENU systemMenu = nullptr;
  int textLimit = 0;  // of an edit control; 0 means no limit of its own
  LPARAM userData = 0;
  int showCommand = SW_SHOWNORMAL;  // of the last ShowWindow that showed it
  bool destroying = false;
  std::optional<int> dialogResult;  // set by EndDialog
  std::unique_ptr<MdiState> mdi;    // set for an MDI client
  std::unique_ptr<WindowPresenter> presenter;

  [[nodiscard]] bool visible() const { return (style & WS_VISIBLE) != 0; }
  [[nodiscard]] bool enabled() const { return (style & WS_DISABLED) == 0; }
  [[nodiscard]] gdi::Size clientSize() const { return surface.image.size(); }
  // Controls and the MDI client show widgets of their own and need no surface.
  [[nodiscard]] bool hasSurface() const { return control == Control::none; }
};

// A GUI that shows windows installs one of these; without it everything runs
// headless and the hooks below answer.
class Presentation {
 public:
  virtual ~Presentation() = default;
  // Called once a window exists (after WM_CREATE); may present nothing.
  virtual std::unique_ptr<WindowPresenter> present(HWND window) = 0;
  // Posted messages or paints wait: call user::RunPending soon, from the event loop.
  virtual void workPending() = 0;
  // PostQuitMessage: end the event loop with this exit code.
  virtual void quit(int exitCode) = 0;
  virtual void armTimer(HWND window, UINT id, WORD periodMs) = 0;
  virtual void disarmTimer(HWND window, UINT id) = 0;
  virtual int showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                             UINT style) = 0;
  // Runs a modal loop until EndDialog ends the dialog.
  virtual void runModal(HWND dialog) = 0;
  // Runs the application's event loop until PostQuitMessage.
  virtual void runLoop() = 0;
  // SetCursor: show this cursor over the program's windows from now on.
  virtual void showCursor(const Cursor& /*cursor*/) {}
};

// The presentation in use, or null; not owned.
void InstallPresentation(Presentation* presentation);
[[nodiscard]] Presentation* CurrentPresentation();

// The window behind a handle, or null when the handle is not (or no longer) a window.
[[nodiscard]] Window* Find(HWND handle);

}  // namespace user
