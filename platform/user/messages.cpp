#include <deque>
#include <iostream>

#include "platform/user/headless.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace {

struct Posted {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::deque<Posted>& posted() {
  static std::deque<Posted> queue;
  return queue;
}

bool quitRequested = false;
int quitCode = 0;
std::function<int(const user::MessageBoxCall&)> messageBoxHandler;
std::function<void(HWND)> modalDialogHandler;

int defaultButton(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

}  // namespace

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) return FALSE;
  posted().push_back(Posted{window, message, wParam, lParam});
  user::detail::NotifyWorkPending();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  quitRequested = true;
  quitCode = exitCode;
  if (auto* gui = user::CurrentPresentation()) gui->quit(exitCode);
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
  const user::MessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", style};
  if (messageBoxHandler) return messageBoxHandler(call);
  if (auto* gui = user::CurrentPresentation())
    return gui->showMessageBox(owner, call.text, call.caption, style);
  // Nobody can see a box: the notice goes to the error stream, the default button answers.
  std::cerr << call.caption << ": " << call.text << '\n';
  return defaultButton(style);
}

BOOL EndDialog(HWND dialog, int result) {
  user::Window* window = user::Find(dialog);
  if (!window) return FALSE;
  window->dialogResult = result;
  if (window->presenter) window->presenter->dialogEnded(result);
  return TRUE;
}

namespace user {

void detail::DropPostedMessagesFor(HWND window) {
  std::erase_if(posted(), [&](const Posted& p) { return p.window == window; });
}

void detail::NotifyWorkPending() {
  if (auto* gui = CurrentPresentation()) gui->workPending();
}

int DispatchPostedMessages() {
  int sent = 0;
  // Messages posted while dispatching wait for the next round.
  for (std::size_t n = posted().size(); n > 0 && !posted().empty(); --n) {
    const Posted p = posted().front();
    posted().pop_front();
    if (p.message == WM_QUIT) {
      quitRequested = true;
      quitCode = static_cast<int>(p.wParam);
      continue;
    }
    SendMessage(p.window, p.message, p.wParam, p.lParam);
    ++sent;
  }
  return sent;
}

void RunPending() {
  while (DispatchPostedMessages() + DispatchPaints() > 0) {
  }
}

bool QuitRequested() { return quitRequested; }
int QuitCode() { return quitCode; }
void ClearQuitRequest() {
  quitRequested = false;
  quitCode = 0;
}

void SetMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler) {
  messageBoxHandler = std::move(handler);
}

void SetModalDialogHandler(std::function<void(HWND)> handler) {
  modalDialogHandler = std::move(handler);
}

int RunModalDialog(HWND dialog) {
  Window* window = Find(dialog);
  if (!window) return -1;
  window->dialogResult.reset();
  if (modalDialogHandler) modalDialogHandler(dialog);
  if (!Find(dialog)) return -1;
  if (!window->dialogResult) {
    if (auto* gui = CurrentPresentation())
      gui->runModal(dialog);
    else
      window->dialogResult = IDCANCEL;  // nobody can answer it
  }
  return Find(dialog) && window->dialogResult ? *window->dialogResult : -1;
}

}  // namespace user
