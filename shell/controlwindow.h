// TDSControlWindow: the child "Steuerung" with the buttons Start, Pause, Stop
// and "Takt...", and the time line (item 105) that the run's time display writes.
#pragma once

#include "platform/owl/window.h"
#include "views/sim.h"

class TDSControlWindow : public TWindow {
 public:
  static constexpr int startId = 101;
  static constexpr int pauseId = 102;
  static constexpr int stopId = 103;
  static constexpr int periodId = 104;
  static constexpr int timeLineId = timeLineItem;
  static constexpr int width = 200;
  static constexpr int height = 300;

  explicit TDSControlWindow(TWindow* parent);

  [[nodiscard]] const char* className() const override { return "TDSControlWindow"; }
  void SetupWindow() override;

 private:
  void HandleStart(TMessage& message);
  void HandlePause(TMessage& message);
  void HandleStop(TMessage& message);
  // The period dialog "Vuzuze do vo Viz".
  void HandlePeriod(TMessage& message);
  void WMGetMinMaxInfo(TMessage& message);
};
