// TDSControlWindow: the child "Steuerung" with the buttons Start, Pause, Stop
// and "Takt...", and the time line (item 105) that the run's time display writes.
#pragma once

#include "views/sim.h"
#include "views/timelinewindow.h"

class TDSControlWindow : public TDSTimeLineWindow {
 public:
  static constexpr int startId = 101;
  static constexpr int pauseId = 102;
  static constexpr int stopId = 103;
  static constexpr int periodId = 104;
  static constexpr int timeLineId = timeLineItem;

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
