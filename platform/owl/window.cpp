#include "platform/owl/window.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/owl/module.h"
#include "platform/user/user.h"

namespace {

// Window classes are registered once per name, when their first window is made.
void registerOnce(const WNDCLASS& windowClass) {
  static std::set<std::string> registered;
  if (registered.insert(windowClass.lpszClassName).second) RegisterClass(&windowClass);
}

}  // namespace

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : Parent(parent), Title(title ? title : ""), module_(module) {
  if (!module_) module_ = parent ? parent->GetModule() : GetApplicationObject();
  Attr.Style = parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW;
  if (parent) parent->ChildList.push_back(this);
}

TWindow::~TWindow() {
  // The derived parts are gone: no message may reach their responses any more.
  messages_.clear();
  commands_.clear();
  childNotifications_.clear();
  const std::vector<TWindow*> children = ChildList;
  for (TWindow* child : children) delete child;
  if (HWindow) {
    const HWND window = HWindow;
    detach();
    DestroyWindow(window);
  }
  if (Attr.Menu) DestroyMenu(Attr.Menu);  // never handed to a window
  if (Parent) std::erase(Parent->ChildList, this);
}

classlib::HashValue TWindow::hash() const { return classlib::identityHash(*this); }

TApplication* TWindow::GetApplication() const { return GetApplicationObject(); }

BOOL TWindow::Create() {
  if (HWindow) return TRUE;
  WNDCLASS windowClass;
  GetWindowClass(windowClass);
  windowClass.lpszClassName = GetClassName();
  windowClass.lpfnWndProc = &TWindow::StdWndProc;
  registerOnce(windowClass);
  DWORD style = Attr.Style;
  const bool popup = (style & WS_POPUP) != 0;
  if (Parent && Parent->IsMDIFrame() && !popup) style |= WS_MDICHILD;
  // A popup (a dialog) belongs to its parent's window itself, never to a client.
  const HWND parentWindow = !Parent ? nullptr
                            : popup ? Parent->HWindow
                                    : Parent->ChildParentHandle();
  const HMENU menuOrId =
      (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<std::intptr_t>(Attr.Id)) : Attr.Menu;
  if (!CreateWindow(GetClassName(), Title.c_str(), style, Attr.X, Attr.Y, Attr.W, Attr.H,
                    parentWindow, menuOrId, module_ ? module_->hInstance : nullptr, this))
    return FALSE;
  if (!(style & WS_CHILD)) Attr.Menu = nullptr;  // the window owns it now
  SetWindowClassLook(HWindow, windowClass.hIcon, windowClass.hbrBackground);
  SetupWindow();
  return HWindow ? TRUE : FALSE;
}

BOOL TWindow::CreateControl(const char* controlClass) {
  if (HWindow) return TRUE;
  const HWND parentWindow = Parent ? Parent->ChildParentHandle() : nullptr;
  HWindow = CreateWindow(controlClass, Title.c_str(), Attr.Style | WS_CHILD, Attr.X, Attr.Y, Attr.W,
                         Attr.H, parentWindow,
                         reinterpret_cast<HMENU>(static_cast<std::intptr_t>(Attr.Id)),
                         module_ ? module_->hInstance : nullptr, nullptr);
  if (!HWindow) return FALSE;
  // Subclassed, so that the object hears when its control is destroyed.
  SetWindowLongPtr(HWindow, GWLP_USERDATA, reinterpret_cast<LPARAM>(this));
  controlProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtr(HWindow, GWLP_WNDPROC, reinterpret_cast<LPARAM>(&TWindow::ControlProc)));
  return TRUE;
}

LRESULT TWindow::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (!self) return 0;
  const LRESULT result = CallWindowProc(self->controlProc_, window, message, wParam, lParam);
  if (message == WM_NCDESTROY) self->detach();
  return result;
}

void TWindow::SetupWindow() {
  const std::vector<TWindow*> children = ChildList;
  for (TWindow* child : children)
    if (!child->HWindow) child->Create();
}

void TWindow::GetWindowClass(WNDCLASS& windowClass) {
  windowClass.style = 0;
  windowClass.lpfnWndProc = &TWindow::StdWndProc;
  windowClass.hInstance = module_ ? module_->hInstance : nullptr;
  windowClass.hIcon = nullptr;
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  windowClass.lpszMenuName = nullptr;
  windowClass.lpszClassName = GetClassName();
}

const char* TWindow::GetClassName() { return "OWLWindow"; }

void TWindow::Paint(HDC, PAINTSTRUCT&) {}

void TWindow::DefWndProc(TMessage& message) {
  const bool mdiChild = Parent && Parent->IsMDIFrame() && !(Attr.Style & WS_POPUP);
  message.Result =
      mdiChild ? DefMDIChildProc(message.Receiver, message.Message, message.WParam, message.LParam)
               : DefWindowProc(message.Receiver, message.Message, message.WParam, message.LParam);
}

void TWindow::WMDestroy(TMessage& message) {
  if (TApplication* application = GetApplication(); application && application->MainWindow == this)
    PostQuitMessage(0);
  DefWndProc(message);
}

void TWindow::DefCommandProc(TMessage& message) { DefWndProc(message); }

void TWindow::CloseWindow() {
  const bool isMain = GetApplication() && GetApplication()->MainWindow == this;
  if (isMain ? GetApplication()->CanClose() : CanClose()) DestroyWindow(HWindow);
}

void TWindow::Show(int command) { ShowWindow(HWindow, command); }

void TWindow::SetCaption(const char* title) {
  Title = title ? title : "";
  if (HWindow) SetWindowText(HWindow, Title.c_str());
}

void TWindow::Dispatch(TMessage& message) {
  if (auto found = messages_.find(message.Message); found != messages_.end()) {
    found->second(message);
    return;
  }
  switch (message.Message) {
    case WM_COMMAND: {
      auto& table = message.LParam ? childNotifications_ : commands_;
      if (auto found = table.find(message.Id()); found != table.end())
        found->second(message);
      else if (message.LParam)
        DefWndProc(message);
      else
        DefCommandProc(message);
      return;
    }
    case WM_PAINT: WMPaint(message); return;
    case WM_DESTROY: WMDestroy(message); return;
    case WM_CLOSE: CloseWindow(); return;
    default: DefWndProc(message); return;
  }
}

void TWindow::WMPaint(TMessage&) {
  PAINTSTRUCT paint;
  BeginPaint(HWindow, &paint);
  Paint(paint.hdc, paint);
  EndPaint(HWindow, &paint);
}

void TWindow::detach() {
  if (controlProc_) SetWindowLongPtr(HWindow, GWLP_WNDPROC, reinterpret_cast<LPARAM>(controlProc_));
  SetWindowLongPtr(HWindow, GWLP_USERDATA, 0);
  HWindow = nullptr;
}

LRESULT TWindow::StdWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
    SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LPARAM>(self));
    if (self) self->HWindow = window;
  }
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtr(window, GWLP_USERDATA));
  if (!self) return DefWindowProc(window, message, wParam, lParam);
  TMessage m{window, message, wParam, lParam, 0};
  self->Dispatch(m);
  if (message == WM_NCDESTROY) self->detach();
  return m.Result;
}
