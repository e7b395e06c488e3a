#pragma once
// A window may put off painting what changed until its surface is next shown.
// One that changes thousands of times a second (a run at a period of 0 ms)
// then paints once per display refresh what all those changes damaged, and
// the screen shows at each refresh what painting every change at once would
// have shown. The presentation runs the paint put off right before it shows
// the surface; without a presentation nothing is shown later, so the paint
// runs at once.

#include <functional>

#include "platform/user/types.h"

namespace user {

// `area` of the window's client surface is out of date; `paint` brings it up
// to date, and replaces a paint put off before, which it must cover.
void PaintWhenShown(HWND window, const RECT& area, std::function<void()> paint);
// Runs the paint put off for `window`, if any.
void PaintPutOff(HWND window);
// Forgets the paint put off for `window` without running it.
void ForgetPaintPutOff(HWND window);

}  // namespace user
