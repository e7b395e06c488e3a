/*
 * Writes a menu as JSON text, item by item, and calls itself for each popup.
 */
#include "platform/user/web/menujson.h"

#include <cstdio>

#include "platform/user/menu.h"

namespace user::web {
namespace {

void appendQuoted(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
}

}  // namespace

std::string MenuJson(HMENU menu) {
  if (!menu) return "[]";
  std::string out = "[";
  for (const Menu::Item& item : menu->items) {
    // Only the opening bracket is there before the first item, so a longer text means a comma is
    // due.
    if (out.size() > 1) out += ',';
    if (item.state & MF_SEPARATOR) {
      out += "{\"separator\":true}";
      continue;
    }
    out += "{\"text\":";
    appendQuoted(out, item.text);
    out += ",\"id\":" + std::to_string(item.id) + ",\"state\":" + std::to_string(item.state);
    if (item.popup) out += ",\"popup\":" + MenuJson(item.popup);
    out += '}';
  }
  return out + "]";
}

}  // namespace user::web
