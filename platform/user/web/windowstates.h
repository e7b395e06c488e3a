#pragma once
// What the user does to an MDI child through its title bar, its system menu
// or the menu bar while it is maximised; the window procedure decides on Close.

#include "platform/user/types.h"

namespace user::web {

// SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_CLOSE.
void SystemCommand(HWND window, UINT command);

// A maximised child covers its MDI client, its borders and caption beyond it,
// so that its client area is the client's.
void FitMaximized(HWND child);

}  // namespace user::web
