#pragma once
// A window message as the response functions of a window object see it.

#include "platform/user/types.h"

struct TMessage {
  HWND Receiver = nullptr;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;  // answered to the sender

  // WM_COMMAND: the command or control id, and the notification code.
  [[nodiscard]] int Id() const { return LOWORD(static_cast<DWORD>(WParam)); }
  [[nodiscard]] WORD NotifyCode() const { return HIWORD(static_cast<DWORD>(WParam)); }
};

// Answers WM_GETMINMAXINFO with a minimum tracking size; the rest of the
// record stays as the platform filled it.
inline void SetMinTrackSize(TMessage& message, int width, int height) {
  auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
  info->ptMinTrackSize.x = width;
  info->ptMinTrackSize.y = height;
}
