// The windows of a colony run without a display: an MDI frame with the
// colony window at its initial placement and a control window whose item 105
// shows the time line, behind a run timer that the caller's loop replaces.
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/image.h"
#include "views/runcontroller.h"
#include "views/timelinewindow.h"

class TDSColonyWindow;
class TMDIFrame;

class HeadlessWindows : public DSRunHost {
 public:
  // Without a client size the colony window keeps its initial 500 x 500
  // placement; with a view, it shows that part of the plane and takes its size.
  HeadlessWindows(std::optional<int> clientWidth, std::optional<int> clientHeight,
                  std::optional<gdi::Rect> view = std::nullopt);
  ~HeadlessWindows() override;
  HeadlessWindows(const HeadlessWindows&) = delete;
  HeadlessWindows& operator=(const HeadlessWindows&) = delete;

  // The loop calls tick in place of the timer, which therefore never fails.
  bool armTimer(std::int16_t) override { return true; }
  void disarmTimer() override {}
  void reportTimerFailure() override {}
  void repaintColonyWindow() override;
  TDSAnimationWindow& colonyWindow() override;
  TWindow& controlWindow() override { return *control_; }

  // Delivers the paints the platform has queued (after a resize or a repaint).
  void paintPending();
  [[nodiscard]] std::string timeLine() const;
  // What the colony window shows.
  [[nodiscard]] const gdi::Image& colonyPicture() const;

  DSRunController run{*this};

 private:
  TMDIFrame* frame_;
  TDSColonyWindow* colony_;
  TDSTimeLineWindow* control_;
};
