#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/user/headless.h"
#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace {

struct Timer {
  HWND window;
  UINT id;
  WORD periodMs;
  TIMERPROC procedure;
  std::uint64_t due;
};

std::vector<Timer>& timers() {
  static std::vector<Timer> all;
  return all;
}

std::uint64_t now = 0;  // the manual clock, in ms
int limit = 32;

Timer* find(HWND window, UINT id) {
  auto& all = timers();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const Timer& t) { return t.window == window && t.id == id; });
  return it == all.end() ? nullptr : &*it;
}

UINT freeIdWithoutWindow() {
  UINT id = 1;
  while (find(nullptr, id)) ++id;
  return id;
}

}  // namespace

UINT SetTimer(HWND window, UINT id, WORD periodMs, TIMERPROC procedure) {
  if (window && !IsWindow(window)) return 0;
  if (!window) id = freeIdWithoutWindow();
  if (Timer* existing = find(window, id)) {
    existing->periodMs = periodMs;
    existing->procedure = procedure;
    existing->due = now + periodMs;
  } else {
    if (static_cast<int>(timers().size()) >= limit) return 0;
    timers().push_back(Timer{window, id, periodMs, procedure, now + periodMs});
  }
  if (auto* gui = user::CurrentPresentation()) gui->armTimer(window, id, periodMs);
  return id == 0 ? 1 : id;
}

BOOL KillTimer(HWND window, UINT id) {
  auto& all = timers();
  const auto removed =
      std::erase_if(all, [&](const Timer& t) { return t.window == window && t.id == id; });
  if (removed == 0) return FALSE;
  if (auto* gui = user::CurrentPresentation()) gui->disarmTimer(window, id);
  return TRUE;
}

namespace user {

void detail::KillTimersOf(HWND window) {
  std::vector<UINT> ids;
  for (const Timer& t : timers())
    if (t.window == window) ids.push_back(t.id);
  for (UINT id : ids) KillTimer(window, id);
}

void DeliverTimer(HWND window, UINT id) {
  const Timer* timer = find(window, id);
  if (!timer) return;
  if (timer->procedure)
    timer->procedure(window, WM_TIMER, id, static_cast<DWORD>(now));
  else
    SendMessage(window, WM_TIMER, id, 0);
}

int AdvanceClock(unsigned ms) {
  now += ms;
  // Delivery may arm or kill timers; work from the keys that were due.
  std::vector<std::pair<HWND, UINT>> due;
  for (Timer& t : timers()) {
    if (t.due > now) continue;
    t.due = now + t.periodMs;  // one message however many periods passed
    due.emplace_back(t.window, t.id);
  }
  for (const auto& [window, id] : due) DeliverTimer(window, id);
  return static_cast<int>(due.size());
}

bool AdvanceToNextTimer() {
  if (timers().empty()) return false;
  std::uint64_t next = timers().front().due;
  for (const Timer& t : timers()) next = std::min(next, t.due);
  AdvanceClock(static_cast<unsigned>(next > now ? next - now : 0));
  return true;
}

int ActiveTimerCount() { return static_cast<int>(timers().size()); }

int TimerPeriod(HWND window, UINT id) {
  const Timer* timer = find(window, id);
  return timer ? timer->periodMs : -1;
}

void SetTimerLimit(int newLimit) { limit = std::max(0, newLimit); }

}  // namespace user
