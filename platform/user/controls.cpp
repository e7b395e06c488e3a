#include <string>

#include "platform/user/internal.h"
#include "platform/user/itemint.h"
#include "platform/user/user.h"

namespace user::detail {

LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == EM_LIMITTEXT) {
    if (Window* w = Find(window)) {
      w->textLimit = static_cast<int>(wParam);
      if (w->presenter) w->presenter->textChanged();
    }
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == BM_CLICK) {
    if (IsWindowEnabled(window))
      SendMessage(GetParent(window), WM_COMMAND,
                  MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(window)), BN_CLICKED),
                  reinterpret_cast<LPARAM>(window));
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace user::detail

HWND GetDlgItem(HWND handle, int id) {
  user::Window* window = user::Find(handle);
  if (!window) return nullptr;
  for (HWND child : window->children)
    if (child->id == id) return child;
  return nullptr;
}

BOOL SetDlgItemText(HWND window, int id, LPCSTR text) {
  return SetWindowText(GetDlgItem(window, id), text);
}

int GetDlgItemText(HWND window, int id, LPSTR buffer, int size) {
  return GetWindowText(GetDlgItem(window, id), buffer, size);
}

BOOL SetDlgItemInt(HWND window, int id, UINT value, BOOL isSigned) {
  const std::string text =
      isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  return SetDlgItemText(window, id, text.c_str());
}

UINT GetDlgItemInt(HWND window, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  user::Window* item = user::Find(GetDlgItem(window, id));
  if (!item) return 0;
  const auto value = user::ParseItemInt(item->text, isSigned != FALSE);
  if (!value) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(*value);
}
