#pragma once
// A menu as the page's script reads it: a JSON array of its items, each
// {"text": "&Cascade", "id": 2000, "state": 0} with "popup": [...] for a
// popup and "separator": true for a separator; state holds MF_GRAYED,
// MF_DISABLED and MF_CHECKED.

#include <string>

#include "platform/user/types.h"

namespace user::web {

// "[]" for no menu.
[[nodiscard]] std::string MenuJson(HMENU menu);

}  // namespace user::web
