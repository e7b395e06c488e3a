#pragma once
// TWindow: a window object with placement attributes, set-up, painting and a
// message response table.
//
// Responses are registered per object, usually in the constructor; a later
// registration for the same key replaces an earlier one, so a derived class
// overrides what its base registered. Each handler is a member function taking
// a TMessage& (Receiver, Message, WParam, LParam, Result):
//
//   RespondTo(WM_GETMINMAXINFO, &TMyWindow::WMGetMinMaxInfo);   // a window message
//   RespondToCommand(201, &TMyFrame::CMStart);                  // WM_COMMAND from a menu
//   RespondToChild(101, &TMyWindow::HandleStart);               // a control's notification
//
// A message without a response gets the default processing: WM_PAINT calls
// Paint between BeginPaint and EndPaint, WM_DESTROY calls WMDestroy (which
// posts the quit message for the main window), everything else DefWndProc.
// A response for WM_COMMAND itself takes every WM_COMMAND before the two
// command tables. A handler may call DefWndProc(msg) or TWindow::WMDestroy(msg)
// to add the default processing to its own work.
//
// Ownership: a window object owns the objects of its child windows (deleted
// with it); the platform owns the windows. Create the window with Create() or
// the module's MakeWindow; SetupWindow then creates the windows of the child
// objects that do not have one yet (buttons built in the constructor, say).

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/classlib/object.h"
#include "platform/owl/message.h"
#include "platform/user/user.h"

class TModule;
class TApplication;

inline constexpr classlib::ClassType classTWindow = 128;

struct TWindowAttr {
  DWORD Style = 0;
  int X = CW_USEDEFAULT;
  int Y = CW_USEDEFAULT;
  int W = CW_USEDEFAULT;
  int H = CW_USEDEFAULT;
  int Id = 0;            // control id of a child window
  HMENU Menu = nullptr;  // menu bar of a top-level window; the window takes it
};

class TWindow : public classlib::Object {
 public:
  using Response = std::function<void(TMessage&)>;

  TWindow(TWindow* parent, const char* title, TModule* module = nullptr);
  ~TWindow() override;

  // The object protocol: identity for hash and equality, the class name in print.
  [[nodiscard]] classlib::ClassType isA() const override { return classTWindow; }
  [[nodiscard]] const char* className() const override { return "TWindow"; }
  [[nodiscard]] classlib::HashValue hash() const override;
  [[nodiscard]] bool equals(const classlib::Object& other) const override { return &other == this; }
  void print(std::ostream& stream) const override { stream << className(); }

  // Creates the window (registering its class once), then calls SetupWindow.
  // TRUE when the window exists afterwards; creating twice does nothing.
  virtual BOOL Create();
  virtual void SetupWindow();
  virtual void GetWindowClass(WNDCLASS& windowClass);
  [[nodiscard]] virtual const char* GetClassName();
  // Paints the client area; the default paints nothing (the background is erased).
  virtual void Paint(HDC dc, PAINTSTRUCT& paint);
  virtual void DefWndProc(TMessage& message);
  // Default handling of WM_DESTROY: the main window ends the message loop.
  virtual void WMDestroy(TMessage& message);
  // Default handling of a menu command nobody responded to.
  virtual void DefCommandProc(TMessage& message);
  // WM_CLOSE: asks CanClose, then destroys the window.
  [[nodiscard]] virtual BOOL CanClose() { return TRUE; }
  void CloseWindow();
  void Show(int command);
  void SetCaption(const char* title);

  [[nodiscard]] TModule* GetModule() const { return module_; }
  [[nodiscard]] TApplication* GetApplication() const;
  // The window that child windows of this object are made in (the MDI client
  // for a frame).
  [[nodiscard]] virtual HWND ChildParentHandle() const { return HWindow; }
  [[nodiscard]] virtual bool IsMDIFrame() const { return false; }

  template <class W>
  void RespondTo(UINT message, void (W::*handler)(TMessage&)) {
    messages_[message] = bind(handler);
  }
  template <class W>
  void RespondToCommand(int id, void (W::*handler)(TMessage&)) {
    commands_[id] = bind(handler);
  }
  template <class W>
  void RespondToChild(int id, void (W::*handler)(TMessage&)) {
    childNotifications_[id] = bind(handler);
  }

  // Routes one message through the response tables; the window procedure of
  // every window object calls it.
  void Dispatch(TMessage& message);

  HWND HWindow = nullptr;
  TWindow* Parent;
  std::string Title;
  TWindowAttr Attr;
  std::vector<TWindow*> ChildList;  // owned

 protected:
  // The window procedure shared by every class of window objects.
  static LRESULT StdWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Creates the window of a control class the platform provides ("BUTTON", ...).
  BOOL CreateControl(const char* controlClass);

 private:
  template <class W>
  Response bind(void (W::*handler)(TMessage&)) {
    static_assert(std::is_base_of_v<TWindow, W>, "responses are member functions of windows");
    return [this, handler](TMessage& m) { (static_cast<W*>(this)->*handler)(m); };
  }
  void WMPaint(TMessage& message);
  void detach();
  // A control's own procedure, which the object's procedure calls.
  static LRESULT ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  WNDPROC controlProc_ = nullptr;

  TModule* module_;
  std::map<UINT, Response> messages_;
  std::map<int, Response> commands_;
  std::map<int, Response> childNotifications_;
};
