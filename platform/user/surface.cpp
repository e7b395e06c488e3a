#include "platform/user/headless.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace user {

const gdi::Image& ClientSurface(HWND handle) {
  static const gdi::Image none;
  Window* window = Find(handle);
  return window ? window->surface.image : none;
}

POINT MinTrackSize(HWND window) {
  MINMAXINFO info{};
  info.ptMinTrackSize = POINT{0, 0};
  info.ptMaxTrackSize = POINT{32767, 32767};
  SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  return info.ptMinTrackSize;
}

void ClientResized(HWND handle, gdi::Size size) {
  if (Window* window = Find(handle)) detail::ResizeSurface(*window, size);
}

void WindowPlaced(HWND handle, const gdi::Rect& placement) {
  if (Window* window = Find(handle)) window->placement = placement;
}

void WindowStateChanged(HWND handle, bool minimized, bool maximized) {
  if (Window* window = Find(handle)) detail::SetShowState(*window, minimized, maximized);
}

}  // namespace user
