/*
 * Carries out the system commands that come from the page and sizes maximised children to their
 * parent. The placement before maximising is kept in the WebPresentation's restoredPlacement, from
 * which restoring takes it back.
 */
#include "platform/user/web/windowstates.h"

#include "platform/user/user.h"
#include "platform/user/web/webpresentation.h"
#include "platform/user/window.h"

namespace user::web {
namespace {

void restore(HWND window) {
  WebPresentation* presentation = WebPresentation::current();
  ShowWindow(window, SW_RESTORE);
  if (!presentation) return;
  const auto normal = presentation->restoredPlacement.find(window);
  if (normal == presentation->restoredPlacement.end()) return;
  // Copied because erasing the entry ends the iterator's validity.
  const gdi::Rect place = normal->second;
  presentation->restoredPlacement.erase(normal);
  MoveWindow(window, place.left, place.top, place.width(), place.height(), TRUE);
}

// The placement is noted only while the window is not yet maximised, so a repeated command cannot
// record the maximised one.
void maximize(HWND window) {
  if (WebPresentation* presentation = WebPresentation::current();
      presentation && !(window->style & WS_MAXIMIZE))
    presentation->restoredPlacement.emplace(window, window->placement);
  ShowWindow(window, SW_SHOWMAXIMIZED);
  FitMaximized(window);
}

}  // namespace

void FitMaximized(HWND child) {
  RECT area;
  if (!IsWindow(child) || !GetClientRect(GetParent(child), &area)) return;
  const int frame = GetSystemMetrics(SM_CXFRAME);
  const int caption = GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  // The frame and caption fall outside the parent's client area, so the child's own client fills
  // it. With a frame of 4 and a caption of 18, a 600 x 400 area gives position -4, -22 and size
  // 608 x 426.
  const gdi::Rect wanted = gdi::Rect::sized(-frame, -frame - caption, area.right + 2 * frame,
                                            area.bottom + 2 * frame + caption);
  if (child->placement != wanted)
    MoveWindow(child, wanted.left, wanted.top, wanted.width(), wanted.height(), TRUE);
}

void SystemCommand(HWND window, UINT command) {
  if (!IsWindow(window)) return;
  switch (command) {
    case SC_MINIMIZE: ShowWindow(window, SW_SHOWMINIMIZED); break;
    case SC_MAXIMIZE: maximize(window); break;
    case SC_RESTORE: restore(window); break;
    // Closing goes to the window as a message, while the other commands act through ShowWindow.
    case SC_CLOSE: SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); break;
    default: break;
  }
}

}  // namespace user::web
