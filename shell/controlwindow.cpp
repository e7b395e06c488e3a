#include "shell/controlwindow.h"

#include <cstdio>

#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "shell/dsformix.h"
#include "shell/periodscan.h"

namespace {

constexpr int buttonX = TDSTimeLineWindow::itemX;
constexpr int buttonWidth = TDSTimeLineWindow::itemWidth;
constexpr int buttonHeight = TDSTimeLineWindow::itemHeight;

}  // namespace

TDSControlWindow::TDSControlWindow(TWindow* parent) : TDSTimeLineWindow(parent) {
  new TButton(this, startId, "Start", buttonX, 20, buttonWidth, buttonHeight, false);
  new TButton(this, pauseId, "Pause", buttonX, 70, buttonWidth, buttonHeight, false);
  new TButton(this, stopId, "Stop", buttonX, 120, buttonWidth, buttonHeight, false);
  new TButton(this, periodId, "Takt...", buttonX, 220, buttonWidth, buttonHeight, false);
  RespondToChild(startId, &TDSControlWindow::HandleStart);
  RespondToChild(pauseId, &TDSControlWindow::HandlePause);
  RespondToChild(stopId, &TDSControlWindow::HandleStop);
  RespondToChild(periodId, &TDSControlWindow::HandlePeriod);
  RespondTo(WM_GETMINMAXINFO, &TDSControlWindow::WMGetMinMaxInfo);
}

void TDSControlWindow::SetupWindow() {
  TDSTimeLineWindow::SetupWindow();
  EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
}

void TDSControlWindow::HandleStart(TMessage&) { TheFormix().start(); }
void TDSControlWindow::HandlePause(TMessage&) { TheFormix().pause(); }
void TDSControlWindow::HandleStop(TMessage&) { TheFormix().stop(); }

void TDSControlWindow::HandlePeriod(TMessage&) {
  DSFormix& formix = TheFormix();
  char text[20];
  std::snprintf(text, sizeof text, "%d", formix.clockPeriodMs());
  auto* dialog = new TInputDialog(this, "Vuzuze do vo Viz", "Takt in ms", text, sizeof text);
  if (formix.ExecDialog(dialog) != IDOK) return;
  formix.setClockPeriod(scanPeriod(text, formix.clockPeriodMs()));
}

void TDSControlWindow::WMGetMinMaxInfo(TMessage& message) {
  SetMinTrackSize(message, width, height);
}
