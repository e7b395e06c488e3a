#include "platform/owl/mdi.h"

#include "platform/owl/module.h"

TMDIClient::TMDIClient(TWindow* frame) : TWindow(frame, nullptr) {
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
}

BOOL TMDIClient::Create() {
  if (HWindow) return TRUE;
  auto* frame = static_cast<TMDIFrame*>(Parent);
  CLIENTCREATESTRUCT params{GetSubMenu(GetMenu(frame->HWindow), frame->ChildMenuPos),
                            IDW_FIRSTMDICHILD};
  RECT area;
  GetClientRect(frame->HWindow, &area);
  HWindow =
      CreateWindow("MDICLIENT", nullptr, Attr.Style, 0, 0, area.right, area.bottom, frame->HWindow,
                   nullptr, GetModule() ? GetModule()->hInstance : nullptr, &params);
  return HWindow ? TRUE : FALSE;
}

TMDIFrame::TMDIFrame(const char* title, const char* menuName, TModule* module)
    : TWindow(nullptr, title, module) {
  Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  Attr.Menu = LoadMenu(GetModule() ? GetModule()->hInstance : nullptr, menuName);
}

void TMDIFrame::SetupWindow() {
  // The client first, so that the children made below find it.
  if (!ClientWnd) {
    ClientWnd = new TMDIClient(this);
    ClientWnd->Create();
  }
  TWindow::SetupWindow();
}

HWND TMDIFrame::ChildParentHandle() const { return ClientWnd ? ClientWnd->HWindow : HWindow; }

void TMDIFrame::DefWndProc(TMessage& message) {
  message.Result = DefFrameProc(message.Receiver, ClientWnd ? ClientWnd->HWindow : nullptr,
                                message.Message, message.WParam, message.LParam);
}

void TMDIFrame::DefCommandProc(TMessage& message) {
  switch (message.Id()) {
    case CM_ARRANGEICONS: ArrangeIcons(); return;
    case CM_TILECHILDREN: TileChildren(); return;
    case CM_CASCADECHILDREN: CascadeChildren(); return;
    default: DefWndProc(message); return;
  }
}

void TMDIFrame::ArrangeIcons() {
  if (ClientWnd) SendMessage(ClientWnd->HWindow, WM_MDIICONARRANGE, 0, 0);
}

void TMDIFrame::TileChildren() {
  if (ClientWnd) SendMessage(ClientWnd->HWindow, WM_MDITILE, 0, 0);
}

void TMDIFrame::CascadeChildren() {
  if (ClientWnd) SendMessage(ClientWnd->HWindow, WM_MDICASCADE, 0, 0);
}
