#pragma once
// What a message loop does, on demand: the headless driver and the tests run
// posted messages, paints and timers from their own loop, with a manual clock.
// A GUI presentation calls the same functions from Qt's event loop.

#include <functional>
#include <string>

#include "platform/gdi/geometry.h"
#include "platform/gdi/image.h"
#include "platform/user/types.h"

namespace user {

// Sends the posted messages, in order; answers how many. WM_QUIT is not sent:
// it sets the quit request instead.
int DispatchPostedMessages();
// Sends WM_PAINT to every window with a non-empty update area; answers how many.
int DispatchPaints();
// Posted messages, then paints, until nothing is left.
void RunPending();
// The exit code of PostQuitMessage, once asked for.
[[nodiscard]] bool QuitRequested();
[[nodiscard]] int QuitCode();
void ClearQuitRequest();

// Advances the manual clock by ms and delivers one WM_TIMER (or timer procedure
// call) to every timer whose period has elapsed; answers how many were delivered.
int AdvanceClock(unsigned ms);
// Advances the manual clock to the next timer that is due and delivers what is
// due then; answers false, leaving the clock, when no timer is armed.
bool AdvanceToNextTimer();
// Delivers one tick of a timer now (the GUI's timers call this).
void DeliverTimer(HWND window, UINT id);
[[nodiscard]] int ActiveTimerCount();
// The period of the window's timer `id` in ms, or -1 when it is not armed.
[[nodiscard]] int TimerPeriod(HWND window, UINT id);
// At most this many timers may be armed at once (default 32); SetTimer fails beyond.
void SetTimerLimit(int limit);

// The client surface: what the window shows.
[[nodiscard]] const gdi::Image& ClientSurface(HWND window);

// The minimum tracking size the window asks for through WM_GETMINMAXINFO.
[[nodiscard]] POINT MinTrackSize(HWND window);
// The presentation's news that a window's client area got a new size, or that
// the window itself was moved or sized (outer rectangle, parent's coordinates).
void ClientResized(HWND window, gdi::Size size);
void WindowPlaced(HWND window, const gdi::Rect& placement);
// The presentation's news that the user minimised, maximised or restored a window.
void WindowStateChanged(HWND window, bool minimized, bool maximized);

// Replace the dialogs with a script: tests answer message boxes and modal
// dialogs without a human. Both apply headless and under a GUI.
struct MessageBoxCall {
  HWND owner;
  std::string text;
  std::string caption;
  UINT style;
};
void SetMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler);
// Called when a modal dialog starts; it may set its items and press its buttons
// (EndDialog ends it). A dialog still open afterwards runs as usual under a GUI
// and ends with IDCANCEL headless.
void SetModalDialogHandler(std::function<void(HWND dialog)> handler);
// Runs the modal part of a dialog; answers the EndDialog result.
int RunModalDialog(HWND dialog);

}  // namespace user
