// What the run controller needs of the desktop: timer 1 of the main frame, the
// timer-failure notice and the repaint of the colony window.
#pragma once

#include <cstdint>

#include "views/runcontroller.h"

class DSFormix;

class DSFrameHost : public DSRunHost {
 public:
  explicit DSFrameHost(DSFormix& anApplication) : application(anApplication) {}

  [[nodiscard]] bool armTimer(std::int16_t periodMs) override;
  void disarmTimer() override;
  void reportTimerFailure() override;
  void repaintColonyWindow() override;
  [[nodiscard]] TDSAnimationWindow& colonyWindow() override;
  [[nodiscard]] TWindow& controlWindow() override;

  static constexpr unsigned timerId = 1;

 private:
  DSFormix& application;
};
