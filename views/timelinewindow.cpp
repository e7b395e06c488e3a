#include "views/timelinewindow.h"

#include <cstdint>

#include "platform/owl/module.h"
#include "views/sim.h"

TDSTimeLineWindow::TDSTimeLineWindow(TWindow* parent) : TWindow(parent, "Steuerung") {
  Attr.X = 0;
  Attr.Y = 0;
  Attr.W = width;
  Attr.H = height;
}

void TDSTimeLineWindow::SetupWindow() {
  TWindow::SetupWindow();
  // Found again by its id when the time display writes it.
  static_cast<void>(CreateWindow("STATIC", "Zeit:", WS_CHILD | WS_VISIBLE | SS_LEFT, itemX,
                                 timeLineY, itemWidth, itemHeight, HWindow,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(timeLineItem)),
                                 GetModule() ? GetModule()->hInstance : nullptr, nullptr));
}

std::string TDSTimeLineWindow::timeLine() const {
  char text[64] = {};
  GetDlgItemText(HWindow, timeLineItem, text, sizeof text);
  return text;
}
