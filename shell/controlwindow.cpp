#include "shell/controlwindow.h"

#include <cstdint>
#include <cstdio>

#include "platform/owl/button.h"
#include "platform/owl/dialog.h"
#include "shell/dsformix.h"
#include "shell/periodscan.h"

namespace {

constexpr int buttonX = 25;
constexpr int buttonWidth = 140;
constexpr int buttonHeight = 30;

}  // namespace

TDSControlWindow::TDSControlWindow(TWindow* parent) : TWindow(parent, "Steuerung") {
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = width;
  Attr.H = height;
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
  TWindow::SetupWindow();
  EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  // Found again by its id when the time display writes it.
  static_cast<void>(CreateWindow("STATIC", "Zeit:", WS_CHILD | WS_VISIBLE | SS_LEFT, buttonX, 170,
                                 buttonWidth, buttonHeight, HWindow,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(timeLineId)),
                                 GetModule()->hInstance, nullptr));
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
