#pragma once
// Shared inner workings of the window stand-in.

#include <vector>

#include "platform/user/window.h"

namespace user::detail {

// Every live window, in creation order.
[[nodiscard]] const std::vector<Window*>& AllWindows();

[[nodiscard]] gdi::Size ClientSizeFor(const Window& window, gdi::Size windowSize);
// Gives the surface a new size, keeps what still fits and asks for the new area
// to be painted; answers whether the size changed.
bool ResizeSurface(Window& window, gdi::Size size);

// Marks the window minimised, maximised or neither (both false).
void SetShowState(Window& window, bool minimized, bool maximized);

void KillTimersOf(HWND window);
void DropPostedMessagesFor(HWND window);
void NotifyWorkPending();
void DestroyMenuTree(HMENU menu);
[[nodiscard]] HMENU NewSystemMenu(HWND owner);

void MdiChildCreated(Window& client, HWND child);
void MdiChildDestroyed(Window& client, HWND child);
void UpdateWindowMenu(Window& client);

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace user::detail
