#include "platform/user/paintwhenshown.h"

#include <unordered_map>
#include <utility>

#include "platform/gdi/objects.h"
#include "platform/user/window.h"

namespace user {
namespace {

std::unordered_map<HWND, std::function<void()>>& putOff() {
  static std::unordered_map<HWND, std::function<void()>> paints;
  return paints;
}

}  // namespace

void PaintWhenShown(HWND handle, const RECT& area, std::function<void()> paint) {
  Window* window = Find(handle);
  if (window == nullptr || !window->presenter) {
    paint();
    return;
  }
  putOff()[handle] = std::move(paint);
  window->presenter->surfaceChanged(gdi::toRect(area));
}

void PaintPutOff(HWND window) {
  const auto found = putOff().find(window);
  if (found == putOff().end()) return;
  const std::function<void()> paint = std::move(found->second);
  putOff().erase(found);
  paint();
}

void ForgetPaintPutOff(HWND window) { putOff().erase(window); }

}  // namespace user
