// The system cursors and the one the program shows.
#include "platform/user/menu.h"
#include "platform/user/user.h"
#include "platform/user/window.h"

namespace {

user::Cursor arrow{user::CursorShape::arrow};
user::Cursor wait{user::CursorShape::wait};
HCURSOR current = &arrow;

}  // namespace

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
  if (instance) return nullptr;  // the program has no cursors of its own
  if (name == IDC_ARROW) return &arrow;
  if (name == IDC_WAIT) return &wait;
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR previous = current;
  current = cursor ? cursor : &arrow;
  if (auto* gui = user::CurrentPresentation(); gui && current != previous)
    gui->showCursor(*current);
  return previous;
}

HCURSOR GetCursor() { return current; }
