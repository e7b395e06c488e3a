#pragma once
// USER stand-in: window handles that each own a client surface (an image of the
// client area), window classes and procedures, messages, painting (GetDC,
// InvalidateRect, BeginPaint/EndPaint, WM_PAINT with the update region as clip
// and the background erased), timers, menus with the system menu, the "STATIC",
// "EDIT" and "BUTTON" controls with dialog item texts and integers, message boxes,
// menu and icon resources.
//
// Everything works without a display. A GUI layer shows the windows through the
// hooks of user/window.h; without one, the headless loop of user/headless.h runs
// what a message loop would (posted messages, paints, timers on a manual clock).
//
// Texts are UTF-8. Sizes of the non-client area (caption 19, thick frame 4,
// border 1 pixel) follow a classic 640 x 480 desktop, so a window's client size
// is the same on every machine.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/types.h"

// Window classes and windows.
BOOL RegisterClass(const WNDCLASS* windowClass);
// Of our own: gives a window the icon and background brush of a class that
// its window object stands for, whoever registered the class name first.
void SetWindowClassLook(HWND window, HICON icon, HBRUSH background);
// Null when the class is unknown, a child has no parent or WM_CREATE refused.
HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param);
BOOL DestroyWindow(HWND window);
[[nodiscard]] BOOL IsWindow(HWND window);
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Default processing of an MDI frame (window-menu commands go to its client)
// and of an MDI child.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// GWLP_USERDATA, and GWLP_WNDPROC to subclass a window.
LPARAM GetWindowLongPtr(HWND window, int index);
LPARAM SetWindowLongPtr(HWND window, int index, LPARAM value);
inline constexpr int GWLP_WNDPROC = -4;
inline constexpr int GWLP_USERDATA = -21;

[[nodiscard]] HWND GetParent(HWND window);
[[nodiscard]] int GetDlgCtrlID(HWND window);
BOOL ShowWindow(HWND window, int command);
[[nodiscard]] BOOL IsWindowVisible(HWND window);
// Minimised (WS_MINIMIZE): by ShowWindow, or by the user through a presentation.
[[nodiscard]] BOOL IsIconic(HWND window);
BOOL EnableWindow(HWND window, BOOL enable);
[[nodiscard]] BOOL IsWindowEnabled(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND window, LPRECT rect);
BOOL GetWindowRect(HWND window, LPRECT rect);  // in the parent's client coordinates
BOOL SetWindowText(HWND window, LPCSTR text);
int GetWindowText(HWND window, LPSTR buffer, int size);
[[nodiscard]] int GetWindowTextLength(HWND window);
// Of our own: what assistive technology (a screen reader) tells of a window
// besides its text, as later versions of the platform let a program annotate
// its windows; a presentation with such technology shows it.
BOOL SetWindowDescription(HWND window, LPCSTR description);

// Painting.
[[nodiscard]] HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);  // null: whole client
BOOL ValidateRect(HWND window, const RECT* rect);
BOOL UpdateWindow(HWND window);
[[nodiscard]] BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase);
HDC BeginPaint(HWND window, PAINTSTRUCT* paint);
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint);

// Timers: one WM_TIMER per period (never a backlog); the period is an unsigned
// 16-bit count of milliseconds. Zero means failure (no timer left).
UINT SetTimer(HWND window, UINT id, WORD periodMs, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT id);

// Dialog items: the child windows of a window, found by control id.
[[nodiscard]] HWND GetDlgItem(HWND window, int id);
BOOL SetDlgItemText(HWND window, int id, LPCSTR text);
int GetDlgItemText(HWND window, int id, LPSTR buffer, int size);
BOOL SetDlgItemInt(HWND window, int id, UINT value, BOOL isSigned);
// Accepts leading blanks, a minus sign when signed, then decimal digits and
// nothing else, within the 16-bit range (-32768 .. 32767, or 0 .. 65535); any
// other text reads as 0 with *translated FALSE. Negative values come back in
// two's complement, so a cast to a 16-bit type recovers them.
UINT GetDlgItemInt(HWND window, int id, BOOL* translated, BOOL isSigned);
BOOL EndDialog(HWND dialog, int result);

// Menus.
[[nodiscard]] HMENU CreateMenu();
[[nodiscard]] HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, LPCSTR text);
BOOL AppendMenu(HMENU menu, UINT flags, HMENU popup, LPCSTR text);
[[nodiscard]] HMENU GetSubMenu(HMENU menu, int position);
[[nodiscard]] int GetMenuItemCount(HMENU menu);
[[nodiscard]] UINT GetMenuItemID(HMENU menu, int position);  // 0xFFFFFFFF for a popup
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
[[nodiscard]] UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Answers the previous state (MF_ENABLED, MF_GRAYED, ...) or -1 when there is no such item.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
[[nodiscard]] HMENU GetMenu(HWND window);
BOOL SetMenu(HWND window, HMENU menu);
// The window's own copy of the system menu; revert TRUE restores the standard one.
HMENU GetSystemMenu(HWND window, BOOL revert);

// Resources, registered by the program at start-up and loaded by name.
struct MenuTemplate {
  std::string text;
  UINT id = 0;                      // command id of an item; unused for a popup
  std::vector<MenuTemplate> popup;  // items of a popup, in order
};
[[nodiscard]] inline MenuTemplate MenuItem(std::string text, UINT id) {
  return MenuTemplate{std::move(text), id, {}};
}
[[nodiscard]] inline MenuTemplate Popup(std::string text, std::vector<MenuTemplate> items) {
  return MenuTemplate{std::move(text), 0, std::move(items)};
}
void RegisterMenuResource(const std::string& name, std::vector<MenuTemplate> menuBar);
void RegisterIconResource(const std::string& name, gdi::Image picture);
[[nodiscard]] HMENU LoadMenu(HINSTANCE instance, LPCSTR name);  // null when unknown
[[nodiscard]] HICON LoadIcon(HINSTANCE instance, LPCSTR name);  // null when unknown
[[nodiscard]] const gdi::Image* IconPicture(HICON icon);

// Cursors: the system's arrow and hourglass (a null instance and IDC_ARROW or
// IDC_WAIT; null for any other). SetCursor shows its cursor over every window
// of the program until it is set again, null meaning the arrow, and answers
// the one it replaces; modal boxes and dialogs show the arrow meanwhile.
inline const LPCSTR IDC_ARROW = MAKEINTRESOURCE(32512);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCE(32514);
[[nodiscard]] HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);
[[nodiscard]] HCURSOR GetCursor();

// Message boxes: modal notices. The result is the button chosen (IDOK, ...).
int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style);

// System metrics of the non-client area.
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CYMENU = 15;
[[nodiscard]] int GetSystemMetrics(int index);
