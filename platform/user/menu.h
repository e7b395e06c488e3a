#pragma once
// The objects behind menu, icon and cursor handles.

#include <string>
#include <vector>

#include "platform/gdi/image.h"
#include "platform/user/types.h"

namespace user {

class Menu {
 public:
  struct Item {
    std::string text;
    UINT id = 0;
    UINT state = 0;         // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR
    HMENU popup = nullptr;  // owned
  };
  std::vector<Item> items;
  HWND owner = nullptr;  // the window whose system menu this is, told of changes
};

class Icon {
 public:
  gdi::Image picture;
};

enum class CursorShape { arrow, wait };

class Cursor {
 public:
  CursorShape shape;
};

}  // namespace user
