#include <cstring>
#include <map>
#include <memory>

#include "platform/user/internal.h"
#include "platform/user/menu.h"
#include "platform/user/user.h"

using user::Menu;

namespace {

Menu::Item* findItem(HMENU menu, UINT item, UINT flags) {
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) {
    return item < menu->items.size() ? &menu->items[item] : nullptr;
  }
  for (Menu::Item& entry : menu->items) {
    if (!entry.popup && !(entry.state & MF_SEPARATOR) && entry.id == item) return &entry;
    if (entry.popup)
      if (Menu::Item* inner = findItem(entry.popup, item, flags)) return inner;
  }
  return nullptr;
}

std::map<std::string, std::vector<MenuTemplate>>& menuResources() {
  static std::map<std::string, std::vector<MenuTemplate>> table;
  return table;
}

std::map<std::string, std::unique_ptr<user::Icon>>& iconResources() {
  static std::map<std::string, std::unique_ptr<user::Icon>> table;
  return table;
}

void build(HMENU menu, const std::vector<MenuTemplate>& items) {
  for (const MenuTemplate& item : items) {
    if (item.popup.empty()) {
      AppendMenu(menu, MF_STRING, item.id, item.text.c_str());
    } else {
      HMENU popup = CreatePopupMenu();
      build(popup, item.popup);
      AppendMenu(menu, MF_POPUP, popup, item.text.c_str());
    }
  }
}

}  // namespace

namespace user::detail {

void DestroyMenuTree(HMENU menu) {
  if (!menu) return;
  for (Menu::Item& item : menu->items) DestroyMenuTree(item.popup);
  delete menu;
}

HMENU NewSystemMenu(HWND owner) {
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
  AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
  AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
  AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
  AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
  AppendMenu(menu, MF_SEPARATOR, 0u, nullptr);
  AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close");
  menu->owner = owner;
  return menu;
}

}  // namespace user::detail

HMENU CreateMenu() { return new Menu; }
HMENU CreatePopupMenu() { return new Menu; }

BOOL DestroyMenu(HMENU menu) {
  if (!menu) return FALSE;
  user::detail::DestroyMenuTree(menu);
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
  if (!menu || (flags & MF_POPUP)) return FALSE;
  menu->items.push_back(Menu::Item{text ? text : "", id, flags & ~MF_STRING, nullptr});
  return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, HMENU popup, LPCSTR text) {
  if (!menu || !popup || !(flags & MF_POPUP)) return FALSE;
  menu->items.push_back(Menu::Item{text ? text : "", 0, flags & ~MF_POPUP, popup});
  return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
  if (!menu || position < 0 || position >= static_cast<int>(menu->items.size())) return nullptr;
  return menu->items[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) { return menu ? static_cast<int>(menu->items.size()) : -1; }

UINT GetMenuItemID(HMENU menu, int position) {
  if (!menu || position < 0 || position >= static_cast<int>(menu->items.size())) return 0xFFFFFFFF;
  const Menu::Item& item = menu->items[static_cast<std::size_t>(position)];
  return item.popup ? 0xFFFFFFFF : item.id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  const Menu::Item* entry = findItem(menu, item, flags);
  if (!entry || !buffer || size <= 0) return 0;
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(size - 1), entry->text.size());
  std::memcpy(buffer, entry->text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Menu::Item* entry = findItem(menu, item, flags);
  return entry ? entry->state : 0xFFFFFFFF;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  Menu::Item* entry = findItem(menu, item, flags);
  if (!entry) return -1;
  const UINT before = entry->state & (MF_GRAYED | MF_DISABLED);
  entry->state = (entry->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  if (user::Window* owner = user::Find(menu->owner); owner && owner->presenter)
    owner->presenter->systemMenuChanged();
  return static_cast<int>(before);
}

HMENU GetMenu(HWND handle) {
  user::Window* window = user::Find(handle);
  return window ? window->menu : nullptr;
}

BOOL SetMenu(HWND handle, HMENU menu) {
  user::Window* window = user::Find(handle);
  if (!window || (window->style & WS_CHILD)) return FALSE;
  window->menu = menu;
  return TRUE;
}

HMENU GetSystemMenu(HWND handle, BOOL revert) {
  user::Window* window = user::Find(handle);
  if (!window) return nullptr;
  if (revert) {
    user::detail::DestroyMenuTree(window->systemMenu);
    window->systemMenu = nullptr;
    if (window->presenter) window->presenter->systemMenuChanged();
    return nullptr;
  }
  if (!window->systemMenu) window->systemMenu = user::detail::NewSystemMenu(window);
  return window->systemMenu;
}

void RegisterMenuResource(const std::string& name, std::vector<MenuTemplate> menuBar) {
  menuResources()[name] = std::move(menuBar);
}

void RegisterIconResource(const std::string& name, gdi::Image picture) {
  // Registering a name again changes its picture; handles loaded before stay valid.
  auto& icon = iconResources()[name];
  if (!icon) icon = std::make_unique<user::Icon>();
  icon->picture = std::move(picture);
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  if (!name) return nullptr;
  const auto found = menuResources().find(name);
  if (found == menuResources().end()) return nullptr;
  HMENU menu = CreateMenu();
  build(menu, found->second);
  return menu;
}

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  if (!name) return nullptr;
  const auto found = iconResources().find(name);
  return found == iconResources().end() ? nullptr : found->second.get();
}

const gdi::Image* IconPicture(HICON icon) { return icon ? &icon->picture : nullptr; }
