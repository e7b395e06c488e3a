#include "platform/owl/dialog.h"

#include <cstring>

#include "platform/user/headless.h"

TDialog::TDialog(TWindow* parent, const char* caption, TModule* module)
    : TWindow(parent, caption, module) {
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // The buttons click as notifications, the keyboard (Enter, Escape) as commands.
  RespondToChild(IDOK, &TDialog::Ok);
  RespondToChild(IDCANCEL, &TDialog::Cancel);
  RespondToCommand(IDOK, &TDialog::Ok);
  RespondToCommand(IDCANCEL, &TDialog::Cancel);
  RespondTo(WM_CLOSE, &TDialog::WMClose);
}

int TDialog::Execute() {
  if (!Create()) return -1;
  const int result = user::RunModalDialog(HWindow);
  if (HWindow) DestroyWindow(HWindow);
  return result;
}

void TDialog::Ok(TMessage&) {
  if (!CanClose()) return;
  TransferData();
  EndDialog(HWindow, IDOK);
}

void TDialog::Cancel(TMessage&) { EndDialog(HWindow, IDCANCEL); }

void TDialog::WMClose(TMessage& message) { Cancel(message); }

namespace {

// Layout in units of the system font: a prompt line, the edit field, and the
// two buttons at the right below it.
struct InputLayout {
  explicit InputLayout(const TEXTMETRIC& tm)
      : cw(tm.tmAveCharWidth), h(tm.tmHeight + tm.tmExternalLeading) {}
  int cw, h;
  [[nodiscard]] int width() const { return 44 * cw; }
  [[nodiscard]] int fieldWidth() const { return 40 * cw; }
  [[nodiscard]] int buttonWidth() const { return 12 * cw; }
  [[nodiscard]] int buttonTop() const { return 4 * h; }
  [[nodiscard]] int height() const { return buttonTop() + 2 * h + h / 2; }
};

TEXTMETRIC systemFont() {
  TEXTMETRIC tm;
  HDC dc = CreateCompatibleDC(nullptr);
  GetTextMetrics(dc, &tm);
  DeleteDC(dc);
  return tm;
}

HWND control(HWND dialog, LPCSTR className, LPCSTR text, DWORD style, int id, int x, int y, int w,
             int h) {
  return CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog,
                      reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
}

}  // namespace

TInputDialog::TInputDialog(TWindow* parent, const char* caption, const char* prompt, char* buffer,
                           int bufferSize, TModule* module)
    : TDialog(parent, caption, module),
      Prompt(prompt ? prompt : ""),
      Buffer(buffer),
      BufferSize(bufferSize) {
  const InputLayout layout(systemFont());
  // Outer size: the client area plus the caption and a one-pixel border.
  Attr.W = layout.width() + 2 * GetSystemMetrics(SM_CXBORDER);
  Attr.H = layout.height() + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
  Attr.X = 100;
  Attr.Y = 100;
}

void TInputDialog::SetupWindow() {
  TDialog::SetupWindow();
  const InputLayout l(systemFont());
  const int left = 2 * l.cw;
  control(HWindow, "STATIC", Prompt.c_str(), SS_LEFT, ID_PROMPT, left, l.h / 2, l.fieldWidth(),
          l.h);
  const int limit = BufferSize > 0 ? BufferSize - 1 : 0;
  const std::string initial =
      Buffer ? std::string(Buffer, strnlen(Buffer, static_cast<std::size_t>(limit))) : "";
  HWND edit = control(HWindow, "EDIT", initial.c_str(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
                      ID_INPUT, left, 2 * l.h, l.fieldWidth(), l.h + l.h / 2);
  SendMessage(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  const int right = left + l.fieldWidth();
  control(HWindow, "BUTTON", "&OK", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK,
          right - 2 * l.buttonWidth() - l.cw, l.buttonTop(), l.buttonWidth(), 2 * l.h - 4);
  control(HWindow, "BUTTON", "&Cancel", WS_TABSTOP | BS_PUSHBUTTON, IDCANCEL,
          right - l.buttonWidth(), l.buttonTop(), l.buttonWidth(), 2 * l.h - 4);
}

void TInputDialog::TransferData() {
  if (Buffer && BufferSize > 0) GetDlgItemText(HWindow, ID_INPUT, Buffer, BufferSize);
}
