/*
 * Connects the window code to the page: it makes a DomPresenter for a window and hands timers,
 * message boxes, the cursor and quitting to the script. Changed windows gather in changed_, whose
 * first entry asks the script for a frame; flush then empties the list and updates the windows'
 * elements. A modal dialog flushes first, then sleeps in short steps until it has a result or is
 * gone.
 */
#include "platform/user/web/webpresentation.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "platform/user/web/dom.h"
#include "platform/user/web/dompresenter.h"

namespace user::web {
namespace {

WebPresentation* installed = nullptr;

// How often a modal dialog looks whether it has ended, in ms: a frame's time.
constexpr unsigned modalPoll = 16;

int defaultButton(UINT style) { return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

}  // namespace

WebPresentation::WebPresentation() {
  installed = this;
  InstallPresentation(this);
}

WebPresentation::~WebPresentation() {
  // Another presentation installed in the meantime stays in place.
  if (CurrentPresentation() == this) InstallPresentation(nullptr);
  if (installed == this) installed = nullptr;
}

WebPresentation* WebPresentation::current() { return installed; }

std::unique_ptr<WindowPresenter> WebPresentation::present(HWND window) {
  if (!Find(window)) return nullptr;
  return std::make_unique<DomPresenter>(window, *this);
}

void WebPresentation::workPending() { formixWebWorkPending(); }

void WebPresentation::quit(int exitCode) { formixWebQuit(exitCode); }

void WebPresentation::armTimer(HWND window, UINT id, WORD periodMs) {
  formixWebArmTimer(window, id, periodMs);
}

void WebPresentation::disarmTimer(HWND window, UINT id) { formixWebDisarmTimer(window, id); }

int WebPresentation::showMessageBox(HWND owner, const std::string& text, const std::string& caption,
                                    UINT style) {
  formixWebMessageBox(owner, text.c_str(), caption.c_str(), style);
  return defaultButton(style);
}

void WebPresentation::runModal(HWND dialog) {
  flush();  // the dialog's elements are there before it takes the focus
  formixWebBeginModal(dialog);
  while (Find(dialog) && !dialog->dialogResult) emscripten_sleep(modalPoll);
  // The dialog may have been destroyed during a sleep, so it is looked up again before its modal
  // state ends.
  if (Find(dialog)) formixWebEndModal(dialog);
}

void WebPresentation::showCursor(const Cursor& cursor) {
  formixWebCursor(cursor.shape == CursorShape::wait ? 1 : 0);
}

void WebPresentation::changed(HWND window) {
  // A list that is not empty already has its frame scheduled.
  if (changed_.empty()) formixWebScheduleFlush();
  if (std::find(changed_.begin(), changed_.end(), window) == changed_.end())
    changed_.push_back(window);
}

void WebPresentation::forget(HWND window) { std::erase(changed_, window); }

void WebPresentation::flush() {
  // In creation order, so that a parent's element is up to date before its children's.
  std::vector<HWND> windows;
  // The list is emptied before any presenter runs, so a change made during the flush schedules a
  // frame of its own. Windows that are gone drop out here, before the sort reads their serials.
  for (HWND window : std::exchange(changed_, {}))
    if (Find(window)) windows.push_back(window);
  std::sort(windows.begin(), windows.end(), [](HWND a, HWND b) { return a->serial < b->serial; });
  for (HWND window : windows) {
    // Looked up again, because flushing an earlier window can make it paint, and that may have
    // destroyed this one.
    Window* w = Find(window);
    if (auto* presenter = w ? dynamic_cast<DomPresenter*>(w->presenter.get()) : nullptr)
      presenter->flush();
  }
}

}  // namespace user::web
