// The MDI client: keeps the frame's window menu listing its children, activates
// them, and tiles or cascades them when no presentation does it.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/user/headless.h"
#include "platform/user/internal.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

using user::Window;

namespace {

std::vector<HWND> mdiChildren(const Window& client) {
  std::vector<HWND> list;
  for (HWND child : client.children)
    if (!child->destroying && (child->style & WS_CHILD)) list.push_back(child);
  return list;
}

gdi::Size clientSize(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  return gdi::Size{r.right, r.bottom};
}

// Headless layouts: what a desktop of fixed metrics would do.
void cascade(const Window& client) {
  const std::vector<HWND> list = mdiChildren(client);
  const int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  const gdi::Size area = clientSize(const_cast<Window*>(&client));
  const int n = static_cast<int>(list.size());
  for (int i = 0; i < n; ++i) {
    const POINT min = user::MinTrackSize(list[static_cast<std::size_t>(i)]);
    const int w = std::max(static_cast<int>(min.x), area.width - step * (n - 1));
    const int h = std::max(static_cast<int>(min.y), area.height - step * (n - 1));
    MoveWindow(list[static_cast<std::size_t>(i)], i * step, i * step, w, h, TRUE);
  }
}

void tile(const Window& client) {
  const std::vector<HWND> list = mdiChildren(client);
  if (list.empty()) return;
  const int n = static_cast<int>(list.size());
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  const int rows = (n + columns - 1) / columns;
  const gdi::Size area = clientSize(const_cast<Window*>(&client));
  for (int i = 0; i < n; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    const int x0 = area.width * column / columns;
    const int x1 = area.width * (column + 1) / columns;
    const int y0 = area.height * row / rows;
    const int y1 = area.height * (row + 1) / rows;
    MoveWindow(list[static_cast<std::size_t>(i)], x0, y0, x1 - x0, y1 - y0, TRUE);
  }
}

void activate(Window& client, HWND child) {
  if (!user::Find(child) || GetParent(child) != &client) return;
  client.mdi->active = child;
  // The active child is drawn last, on top of its siblings.
  std::erase(client.children, child);
  client.children.push_back(child);
  if (child->presenter) child->presenter->activated();
}

}  // namespace

namespace user::detail {

void UpdateWindowMenu(Window& client) {
  HMENU menu = client.mdi->windowMenu;
  if (!menu) return;
  menu->items.resize(static_cast<std::size_t>(client.mdi->windowMenuBase));
  // Listed in creation order, numbered from 1, whatever the stacking order.
  std::vector<HWND> list = mdiChildren(client);
  std::sort(list.begin(), list.end(), [](HWND a, HWND b) { return a->serial < b->serial; });
  if (!list.empty()) AppendMenu(menu, MF_SEPARATOR, 0u, nullptr);
  UINT id = client.mdi->firstChildId;
  int number = 1;
  for (HWND child : list) {
    std::string text = number < 10 ? "&" : "";
    text += std::to_string(number);
    text += ' ';
    text += child->text;
    AppendMenu(menu, MF_STRING | (child == client.mdi->active ? MF_CHECKED : 0), id++,
               text.c_str());
    ++number;
  }
  if (Window* frame = Find(client.parent); frame && frame->presenter)
    frame->presenter->menuChanged();
}

void MdiChildCreated(Window& client, HWND child) {
  activate(client, child);
  UpdateWindowMenu(client);
}

void MdiChildDestroyed(Window& client, HWND child) {
  if (client.mdi->active == child) {
    client.mdi->active = nullptr;
    const std::vector<HWND> list = mdiChildren(client);
    if (!list.empty()) activate(client, list.back());
  }
  UpdateWindowMenu(client);
}

LRESULT MdiClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* client = Find(window);
  if (!client) return 0;
  switch (message) {
    case WM_CREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      const auto* params = static_cast<const CLIENTCREATESTRUCT*>(create->lpCreateParams);
      client->mdi = std::make_unique<MdiState>();
      if (params) {
        client->mdi->windowMenu = params->hWindowMenu;
        client->mdi->windowMenuBase = GetMenuItemCount(params->hWindowMenu);
        client->mdi->firstChildId = params->idFirstChild;
      }
      return 0;
    }
    case WM_MDIACTIVATE:
      activate(*client, reinterpret_cast<HWND>(wParam));
      UpdateWindowMenu(*client);
      return 0;
    case WM_MDIGETACTIVE: return reinterpret_cast<LRESULT>(client->mdi->active);
    case WM_MDIRESTORE:
      if (HWND child = reinterpret_cast<HWND>(wParam); GetParent(child) == window)
        ShowWindow(child, SW_RESTORE);
      return 0;
    case WM_MDIDESTROY: DestroyWindow(reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDITILE:
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:
      if (client->presenter && client->presenter->arrange(message)) return TRUE;
      if (message == WM_MDITILE) tile(*client);
      if (message == WM_MDICASCADE) cascade(*client);
      return TRUE;  // headless, an iconic child has no icon to arrange
    default: return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace user::detail

LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* mdi = user::Find(client);
  if (message == WM_COMMAND && lParam == 0 && mdi && mdi->mdi) {
    const UINT id = LOWORD(static_cast<DWORD>(wParam));
    const UINT first = mdi->mdi->firstChildId;
    std::vector<HWND> list = mdiChildren(*mdi);
    std::sort(list.begin(), list.end(), [](HWND a, HWND b) { return a->serial < b->serial; });
    if (first != 0 && id >= first && id < first + list.size()) {
      // A child chosen from the list comes back from its icon, too.
      const auto child = reinterpret_cast<WPARAM>(list[id - first]);
      if (IsIconic(list[id - first])) SendMessage(client, WM_MDIRESTORE, child, 0);
      SendMessage(client, WM_MDIACTIVATE, child, 0);
      return 0;
    }
  }
  if (message == WM_SIZE && mdi) {
    // The client fills the frame's client area.
    MoveWindow(client, 0, 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)),
               TRUE);
    return 0;
  }
  return DefWindowProc(frame, message, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  // Closing the child goes through its system menu like any window's; a greyed
  // Close keeps it (DefWindowProc knows).
  return DefWindowProc(child, message, wParam, lParam);
}
