// What the page's script calls: the user's clicks, keys, edits, moves and
// sizes, the page's timers and frames. Each names its window by its handle
// and does nothing for one that is gone.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "platform/user/headless.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "platform/user/web/menujson.h"
#include "platform/user/web/webpresentation.h"
#include "platform/user/web/windowstates.h"
#include "platform/user/window.h"

namespace {

using user::Find;
using user::Window;

// The push button of `window` that Enter presses: its default one, where it
// can be pressed.
HWND defaultButtonOf(HWND window) {
  const Window* parent = Find(window);
  if (!parent) return nullptr;
  for (HWND child : parent->children)
    if (child->control == user::Control::button && (child->style & 0xF) == BS_DEFPUSHBUTTON &&
        IsWindowVisible(child) && IsWindowEnabled(child))
      return child;
  return nullptr;
}

// The longest start of `text` of at most `limit` bytes (0: any) that ends
// between two characters.
std::string withinLimit(std::string text, int limit) {
  if (limit <= 0 || text.size() <= static_cast<std::size_t>(limit)) return text;
  std::size_t n = static_cast<std::size_t>(limit);
  while (n > 0 && (text[n] & 0xC0) == 0x80) --n;
  text.resize(n);
  return text;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void formix_web_flush() {
  if (auto* presentation = user::web::WebPresentation::current()) presentation->flush();
}

EMSCRIPTEN_KEEPALIVE void formix_web_run_pending() { user::RunPending(); }

EMSCRIPTEN_KEEPALIVE void formix_web_click(HWND button) {
  if (Find(button)) SendMessage(button, BM_CLICK, 0, 0);
}

// Enter in an edit field of a window that is not a dialog presses the
// window's default button, as in a form; answers whether there was one.
EMSCRIPTEN_KEEPALIVE int formix_web_enter(HWND edit) {
  const Window* field = Find(edit);
  if (!field) return 0;
  HWND button = defaultButtonOf(field->parent);
  if (!button) return 0;
  SendMessage(button, BM_CLICK, 0, 0);
  return 1;
}

// What the user typed is the window's text, as WM_GETTEXT answers it, cut to
// what the field takes; answers the text kept.
EMSCRIPTEN_KEEPALIVE const char* formix_web_edited(HWND edit, const char* text) {
  static std::string kept;
  Window* field = Find(edit);
  if (!field) return "";
  kept = withinLimit(text ? text : "", field->textLimit);
  field->text = kept;
  return kept.c_str();
}

EMSCRIPTEN_KEEPALIVE void formix_web_command(HWND window, int id) {
  if (Find(window)) SendMessage(window, WM_COMMAND, static_cast<WPARAM>(id), 0);
}

EMSCRIPTEN_KEEPALIVE void formix_web_system_command(HWND window, int command) {
  user::web::SystemCommand(window, static_cast<UINT>(command));
}

EMSCRIPTEN_KEEPALIVE void formix_web_activate(HWND child) {
  if (Find(child) && GetParent(child))
    SendMessage(GetParent(child), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
}

// The user moved or sized the window; never below its minimum tracking size.
EMSCRIPTEN_KEEPALIVE void formix_web_place(HWND window, int x, int y, int width, int height) {
  if (!Find(window)) return;
  const POINT least = user::MinTrackSize(window);
  MoveWindow(window, x, y, std::max(width, static_cast<int>(least.x)),
             std::max(height, static_cast<int>(least.y)), TRUE);
}

// The page gave the window's client area room for this many surface pixels.
EMSCRIPTEN_KEEPALIVE void formix_web_client_resized(HWND window, int width, int height) {
  user::ClientResized(window, gdi::Size{width, height});
}

// The frame is the page's work area: placed where the page has it.
EMSCRIPTEN_KEEPALIVE void formix_web_frame_placed(HWND frame, int width, int height,
                                                  int clientWidth, int clientHeight) {
  if (!Find(frame)) return;
  user::WindowPlaced(frame, gdi::Rect::sized(0, 0, width, height));
  user::ClientResized(frame, gdi::Size{clientWidth, clientHeight});
}

EMSCRIPTEN_KEEPALIVE void formix_web_timer(HWND window, unsigned id) {
  user::DeliverTimer(window, id);
}

// A timer of period 0 ticks again and again for up to `budgetMs`, while it is
// still armed at 0 and the program goes on: each tick still one timer message.
// Answers how many ticks it delivered.
EMSCRIPTEN_KEEPALIVE int formix_web_timer_slice(HWND window, unsigned id, double budgetMs) {
  auto* presentation = user::web::WebPresentation::current();
  if (presentation && presentation->sliceBegins) presentation->sliceBegins();
  const double end = emscripten_get_now() + budgetMs;
  int ticks = 0;
  do {
    user::DeliverTimer(window, id);
    ++ticks;
  } while (user::TimerPeriod(window, id) == 0 && !user::QuitRequested() &&
           emscripten_get_now() < end);
  if (presentation && presentation->sliceEnds) presentation->sliceEnds();
  return ticks;
}

// The frame's menu bar, or the window's system menu, as JSON.
EMSCRIPTEN_KEEPALIVE const char* formix_web_menu(HWND window, int system) {
  static std::string json;
  const Window* w = Find(window);
  json = user::web::MenuJson(w ? (system ? GetSystemMenu(window, FALSE) : w->menu) : nullptr);
  return json.c_str();
}

}  // extern "C"
