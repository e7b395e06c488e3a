/*
 * Places the window at construction and hooks its size-limit and destroy messages.
 */
#include "views/colonywindow.h"

TDSColonyWindow::TDSColonyWindow(TWindow* parent) : TDSAnimationWindow(parent, "Ameisenstaat") {
  Attr.X = 200;
  Attr.Y = 0;
  Attr.W = 500;
  Attr.H = 500;
  RespondTo(WM_GETMINMAXINFO, &TDSColonyWindow::WMGetMinMaxInfo);
  RespondTo(WM_DESTROY, &TDSColonyWindow::WMDestroy);
}

void TDSColonyWindow::SetupWindow() {
  TDSAnimationWindow::SetupWindow();
  // Needs a valid HWindow, hence after the base set-up.
  EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
}

void TDSColonyWindow::WMGetMinMaxInfo(TMessage& message) {
  SetMinTrackSize(message, minimumSize, minimumSize);
}

void TDSColonyWindow::WMDestroy(TMessage& message) {
  // Comes before the base handler, since stopping a run still removes this window's animations and
  // repaints it; an unset stopRun is skipped.
  if (stopRun) stopRun();
  TDSAnimationWindow::WMDestroy(message);
}
