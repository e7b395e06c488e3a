// The reading of a dialog item's integer (GetDlgItemInt), apart from any window.
#pragma once

#include <optional>
#include <string_view>

namespace user {

// Leading blanks (spaces and tabs), a minus sign when signed, then decimal
// digits and nothing else, within -32768 .. 32767 (signed) or 0 .. 65535;
// anything else reads as nothing.
[[nodiscard]] std::optional<long> ParseItemInt(std::string_view text, bool isSigned);

}  // namespace user
