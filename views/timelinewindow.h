// The control window "Steuerung" as a run needs it: 200 x 300 at the frame's
// top left, with the time line (item timeLineItem) that the queue's observer
// writes. The desktop's control window adds its buttons; a headless run shows
// it nowhere and reads the time line back.
#pragma once

#include <string>

#include "platform/owl/window.h"

class TDSTimeLineWindow : public TWindow {
 public:
  static constexpr int width = 200;
  static constexpr int height = 300;
  // The place of the time line, in the column of the desktop's buttons.
  static constexpr int itemX = 25;
  static constexpr int timeLineY = 170;
  static constexpr int itemWidth = 140;
  static constexpr int itemHeight = 30;

  explicit TDSTimeLineWindow(TWindow* parent);

  void SetupWindow() override;
  // The text the time line shows.
  [[nodiscard]] std::string timeLine() const;
};
