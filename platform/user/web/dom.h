#pragma once
// What the page's script (presentation.js) offers the presentation: the
// document's elements of each window, the page's timers and its dialogs.
// Windows are named by their handles; texts are UTF-8.

#include "platform/gdi/image.h"
#include "platform/user/types.h"

namespace user::web {

// Of what kind a window's element is.
enum class ElementKind : int {
  frame = 0,
  mdiClient = 1,
  mdiChild = 2,
  child = 3,
  staticText = 4,
  edit = 5,
  button = 6,
  dialog = 7,
};

}  // namespace user::web

extern "C" {

void formixWebCreate(HWND window, HWND parent, int kind, DWORD style, int minWidth, int minHeight);
void formixWebDestroy(HWND window);
// The window's text; of an edit field also how many bytes it takes (0: any).
void formixWebText(HWND window, const char* text, int limit);
// The outer rectangle in the parent's client area, and the client area in it.
void formixWebPlace(HWND window, int x, int y, int width, int height, int clientX, int clientY,
                    int clientWidth, int clientHeight);
void formixWebShow(HWND window, int visible, int minimized, int maximized);
void formixWebEnable(HWND window, int enabled);
void formixWebCloseEnabled(HWND window, int enabled);
void formixWebDescription(HWND window, const char* description);
// The frame's menu bar has changed: the script asks for it anew.
void formixWebMenuChanged(HWND frame);
// The MDI child comes to the front.
void formixWebActivate(HWND window);
// Shows the part (x, y, width, height) of the window's surface: pixels 0xFFRRGGBB
// at `pixels`, row after row, or every one `uniform` where `pixels` is null.
void formixWebPaint(HWND window, const gdi::Pixel* pixels, int surfaceWidth, int surfaceHeight,
                    gdi::Pixel uniform, int x, int y, int width, int height);
// Something waits to be shown: the script calls formix_web_flush at the next frame.
void formixWebScheduleFlush();
// Posted messages or paints wait: the script calls formix_web_run_pending soon.
void formixWebWorkPending();
void formixWebArmTimer(HWND window, UINT id, int periodMs);
void formixWebDisarmTimer(HWND window, UINT id);
void formixWebMessageBox(HWND owner, const char* text, const char* caption, UINT style);
void formixWebBeginModal(HWND dialog);
void formixWebEndModal(HWND dialog);
void formixWebCursor(int wait);
void formixWebQuit(int exitCode);
}
