// The texts of a menu's entries, in order, for tests that read menus.
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

inline std::vector<std::string> menuEntries(HMENU menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    char text[40] = "";
    GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    texts.emplace_back(text);
  }
  return texts;
}
