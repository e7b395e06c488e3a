// TDSColonyWindow: the MDI child "Ameisenstaat" that shows the colony. It
// starts at (200, 0) with 500 x 500 pixels, cannot be made smaller, cannot be
// closed by the user, and stops the run when it is destroyed.
#pragma once

#include <functional>

#include "views/animationwindow.h"

class TDSColonyWindow : public TDSAnimationWindow {
 public:
  static constexpr int minimumSize = 500;

  explicit TDSColonyWindow(TWindow* parent);

  void SetupWindow() override;

  // The application's stop, called when the window is destroyed.
  std::function<void()> stopRun;

 private:
  void WMGetMinMaxInfo(TMessage& message);
  void WMDestroy(TMessage& message) override;
};
