#include "platform/user/headless.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

using user::Find;
using user::Window;

namespace {

gdi::Rect clientArea(const Window& window) { return window.surface.image.rect(); }

}  // namespace

HDC GetDC(HWND handle) {
  Window* window = Find(handle);
  return window ? gdi::CreateSurfaceDC(window->surface) : nullptr;
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc); }

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  const gdi::Rect area = rect ? gdi::toRect(*rect) & clientArea(*window) : clientArea(*window);
  if (area.isEmpty()) return TRUE;
  window->update |= area;
  window->erase = window->erase || erase;
  user::detail::NotifyWorkPending();
  return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  if (rect)
    window->update -= gdi::toRect(*rect);
  else
    window->update = gdi::Area();
  if (window->update.isEmpty()) window->erase = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  if (rect) *rect = gdi::toRECT(window->update.boundingRect());
  return window->update.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND handle) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  if (!window->update.isEmpty() && window->visible()) SendMessage(window, WM_PAINT, 0, 0);
  return TRUE;
}

HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  Window* window = Find(handle);
  if (!window || !paint) return nullptr;
  const gdi::Area area = window->update & clientArea(*window);
  const bool erase = window->erase;
  window->update = gdi::Area();
  window->erase = false;
  window->painted = true;
  paint->hdc = gdi::CreateSurfaceDC(window->surface);
  gdi::SetClipArea(paint->hdc, &area);
  paint->rcPaint = gdi::toRECT(area.boundingRect());
  paint->fErase = FALSE;
  if (erase)
    paint->fErase =
        SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) ? FALSE : TRUE;
  return paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* paint) {
  if (!paint) return FALSE;
  DeleteDC(paint->hdc);
  return TRUE;
}

namespace user {

int DispatchPaints() {
  // A paint may create or destroy windows; walk a snapshot and skip the dead.
  const std::vector<Window*> snapshot = detail::AllWindows();
  int sent = 0;
  for (Window* window : snapshot) {
    if (!Find(window) || window->update.isEmpty() || !window->visible()) continue;
    window->painted = false;
    SendMessage(window, WM_PAINT, 0, 0);
    ++sent;
    // A window that never begins painting would be asked again forever.
    if (Find(window) && !window->painted) ValidateRect(window, nullptr);
  }
  return sent;
}

}  // namespace user
