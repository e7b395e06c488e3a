#pragma once

#include "platform/user/user.h"

namespace test_support {

// Every pixel of the headless window's client area is white.
[[nodiscard]] bool isAllWhite(HWND window);

}  // namespace test_support
