/*
 * Keeps the window classes and the windows made from them, and carries each window from creation
 * through messages, showing and resizing to its release. A handle is the address of its Window,
 * and Find accepts it only while that address is in the live set; calls on other handles return a
 * neutral answer. SendMessage calls the window's procedure directly, and what a procedure passes
 * on to DefWindowProc gets the standard answer. Changes are stored in the Window first and then
 * told to its presenter, which is null when running headless.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>
#include <utility>

#include "platform/user/internal.h"
#include "platform/user/user.h"

namespace user {
namespace {

struct WindowClass {
  WNDCLASS description;
  std::string name;
  Control control;
};

// The lambda runs once, at the first call, so the four control classes are in the table before any
// lookup and RegisterClass refuses their names.
std::map<std::string, WindowClass>& classes() {
  static std::map<std::string, WindowClass> table = [] {
    std::map<std::string, WindowClass> builtIn;
    auto add = [&](const char* name, WNDPROC proc, Control control) {
      WNDCLASS c;
      c.lpfnWndProc = proc;
      builtIn[name] = WindowClass{c, name, control};
    };
    add("STATIC", detail::StaticProc, Control::staticText);
    add("EDIT", detail::EditProc, Control::edit);
    add("BUTTON", detail::ButtonProc, Control::button);
    add("MDICLIENT", detail::MdiClientProc, Control::mdiClient);
    return builtIn;
  }();
  return table;
}

std::vector<Window*>& windows() {
  static std::vector<Window*> all;
  return all;
}

// Pointers are compared here and never followed, which lets Find test a handle whose window is
// already deleted.
std::unordered_set<const Window*>& live() {
  static std::unordered_set<const Window*> set;
  return set;
}

Presentation* presentation = nullptr;

// The size a window gets for CW_USEDEFAULT: room for an MDI frame's children.
constexpr gdi::Size defaultSize{800, 600};

int defaulted(int value, int fallback) { return value == CW_USEDEFAULT ? fallback : value; }

}  // namespace

void InstallPresentation(Presentation* p) { presentation = p; }
Presentation* CurrentPresentation() { return presentation; }

Window* Find(HWND handle) { return handle && live().contains(handle) ? handle : nullptr; }

namespace detail {

const std::vector<Window*>& AllWindows() { return windows(); }

// A sizable captioned child of 800 x 600 has a frame of 4 and a top of 20 - 1 = 19, which leaves
// 800 - 8 = 792 by 600 - 8 - 19 = 573. A top-level window with a menu bar loses 18 more rows.
gdi::Size ClientSizeFor(const Window& window, gdi::Size windowSize) {
  const DWORD style = window.style;
  int frame = 0;
  if (style & WS_THICKFRAME)
    frame = GetSystemMetrics(SM_CXFRAME);
  else if (style & (WS_BORDER | WS_DLGFRAME))
    frame = GetSystemMetrics(SM_CXBORDER);
  int top = 0;
  // WS_CAPTION is made of the WS_BORDER and WS_DLGFRAME bits, so both must be set; a border alone
  // gives no caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    top += GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER);
  if (!(style & WS_CHILD) && window.menu) top += GetSystemMetrics(SM_CYMENU);
  return gdi::Size{std::max(0, windowSize.width - 2 * frame),
                   std::max(0, windowSize.height - 2 * frame - top)};
}

void SetShowState(Window& window, bool minimized, bool maximized) {
  window.style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  if (minimized) window.style |= WS_MINIMIZE;
  if (maximized) window.style |= WS_MAXIMIZE;
}

// Replaces the surface with one of the new size, keeping the pixels of the top left part that both
// share. False means that nothing changed and no WM_SIZE was sent, as for controls, which have no
// surface.
bool ResizeSurface(Window& window, gdi::Size size) {
  if (!window.hasSurface() || window.surface.image.size() == size) return false;
  const gdi::Image& old = window.surface.image;
  gdi::Image image(size, gdi::whitePixel);
  const gdi::Rect all = image.rect();
  const gdi::Rect kept = all & old.rect();
  const bool allWhite = old.isUniform() && old.uniformColour() == gdi::whitePixel;
  for (int y = 0; y < kept.height() && !allWhite; ++y)
    std::memcpy(image.row(y), old.row(y),
                static_cast<std::size_t>(kept.width()) * sizeof(gdi::Pixel));
  window.surface.image = std::move(image);
  window.update &= all;
  // Going from 100 x 100 to 120 x 90 keeps 100 x 90 and exposes the strip of 20 x 90 at the right;
  // shrinking both ways exposes nothing and asks for no paint.
  const gdi::Area exposed = gdi::Area(all) - gdi::Area(kept);
  if (!exposed.isEmpty()) {
    window.update |= exposed;
    window.erase = true;
    NotifyWorkPending();
  }
  // Sent once the new surface and update area are in place, so a handler that draws or asks for
  // the client size meets the new state.
  SendMessage(
      &window, WM_SIZE, 0,
      static_cast<LPARAM>(MAKELONG(static_cast<WORD>(size.width), static_cast<WORD>(size.height))));
  return true;
}

}  // namespace detail
}  // namespace user

using user::Control;
using user::Find;
using user::Window;

BOOL RegisterClass(const WNDCLASS* description) {
  if (!description || !description->lpszClassName || !description->lpfnWndProc) return FALSE;
  auto& table = user::classes();
  const std::string name = description->lpszClassName;
  if (table.contains(name)) return FALSE;
  table[name] = user::WindowClass{*description, name, Control::none};
  return TRUE;
}

// Changes this one window only, not its class or other windows of it. A null icon removes the
// icon, while a null background keeps the present brush.
void SetWindowClassLook(HWND handle, HICON icon, HBRUSH background) {
  Window* window = Find(handle);
  if (!window) return;
  window->icon = icon;
  if (background) window->background = background;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
  if (!className) return nullptr;
  const auto found = user::classes().find(className);
  if (found == user::classes().end()) return nullptr;
  if (parent && !Find(parent)) return nullptr;
  if ((style & WS_CHILD) && !parent) return nullptr;
  const user::WindowClass& windowClass = found->second;

  static unsigned long created = 0;
  auto* window = new Window;
  window->serial = ++created;
  window->className = windowClass.name;
  window->control = windowClass.control;
  window->procedure = windowClass.description.lpfnWndProc;
  window->text = windowName ? windowName : "";
  window->style = style;
  window->parent = parent;
  // One parameter serves two purposes: a child gets it as its control id, another window as its
  // menu, which release destroys with the window.
  if (style & WS_CHILD)
    window->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId));
  else
    window->menu = menuOrId;
  window->background = windowClass.description.hbrBackground;
  window->icon = windowClass.description.hIcon;
  window->placement = gdi::Rect::sized(user::defaulted(x, 0), user::defaulted(y, 0),
                                       user::defaulted(width, user::defaultSize.width),
                                       user::defaulted(height, user::defaultSize.height));
  if (window->hasSurface())
    window->surface.image =
        gdi::Image(user::detail::ClientSizeFor(*window, window->placement.size()), gdi::whitePixel);
  // The presenter is looked up at each change, since it is attached only after WM_CREATE; drawing
  // done before that is reported to nobody.
  window->surface.onChange = [window](const gdi::Rect& area) {
    if (window->presenter) window->presenter->surfaceChanged(area);
  };
  // Entered before the first message, because SendMessage reaches only handles that Find knows.
  user::windows().push_back(window);
  user::live().insert(window);
  if (parent) parent->children.push_back(window);

  CREATESTRUCT create{param,
                      instance,
                      menuOrId,
                      parent,
                      window->placement.height(),
                      window->placement.width(),
                      window->placement.top,
                      window->placement.left,
                      style,
                      windowName,
                      className};
  const auto createParam = reinterpret_cast<LPARAM>(&create);
  // A procedure vetoes the window with 0 from WM_NCCREATE or -1 from WM_CREATE. It then still gets
  // WM_DESTROY and WM_NCDESTROY, even if WM_CREATE never came.
  if (!SendMessage(window, WM_NCCREATE, 0, createParam) ||
      SendMessage(window, WM_CREATE, 0, createParam) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  const gdi::Size area = user::detail::ClientSizeFor(*window, window->placement.size());
  SendMessage(
      window, WM_SIZE, 0,
      static_cast<LPARAM>(MAKELONG(static_cast<WORD>(area.width), static_cast<WORD>(area.height))));
  if (user::presentation) window->presenter = user::presentation->present(window);
  // A description set during WM_CREATE came before the presenter existed, so it is told now.
  if (window->presenter && !window->description.empty()) window->presenter->descriptionChanged();
  if (Window* client = Find(parent); client && client->mdi && (style & WS_CHILD))
    user::detail::MdiChildCreated(*client, window);
  if (window->hasSurface()) InvalidateRect(window, nullptr, TRUE);
  return window;
}

namespace user {
namespace {

// Every window of the tree hears WM_DESTROY, children before their parent, while
// all of them still exist; `order` collects them in that order.
void sendDestroy(Window* window, std::vector<Window*>& order) {
  // Set first, so that DestroyWindow called from a handler returns at once instead of starting a
  // second pass.
  window->destroying = true;
  detail::KillTimersOf(window);
  // A copy, since WM_DESTROY handlers may add or remove children during the loop.
  const std::vector<HWND> children = window->children;
  for (HWND child : children)
    if (Window* alive = Find(child); alive && !alive->destroying) sendDestroy(alive, order);
  SendMessage(window, WM_DESTROY, 0, 0);
  order.push_back(window);
}

// Frees one window that has had its WM_DESTROY. The order from sendDestroy puts children before
// parents, so the parent is still there to be unlinked from.
void release(Window* window) {
  // Children made while the tree was being destroyed go the ordinary way first.
  const std::vector<HWND> late = window->children;
  for (HWND child : late)
    if (Find(child) && !child->destroying) DestroyWindow(child);
  // The handle still works during WM_NCDESTROY. Posted messages are dropped afterwards, so that
  // those the handler posts go too.
  SendMessage(window, WM_NCDESTROY, 0, 0);
  detail::DropPostedMessagesFor(window);
  if (Window* parent = Find(window->parent)) {
    std::erase(parent->children, window);
    if (parent->mdi) detail::MdiChildDestroyed(*parent, window);
  }
  window->presenter.reset();
  detail::DestroyMenuTree(window->menu);
  detail::DestroyMenuTree(window->systemMenu);
  std::erase(windows(), window);
  live().erase(window);
  delete window;
}

}  // namespace
}  // namespace user

// Two passes: sendDestroy tells the whole tree, then release frees it window by window. For a
// frame with two children the order is first child, second child, frame.
BOOL DestroyWindow(HWND handle) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  if (window->destroying) return TRUE;
  std::vector<Window*> order;
  user::sendDestroy(window, order);
  for (Window* w : order)
    if (Find(w)) user::release(w);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) ? TRUE : FALSE; }

// Runs the procedure before returning, with no queue between. A dead handle gives 0, which a
// sender cannot tell from a procedure's own 0.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (!window || !window->procedure) return 0;
  return window->procedure(window, message, wParam, lParam);
}

LRESULT CallWindowProc(WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* window = Find(handle);
  if (!window) return 0;
  switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
      window->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
      if (window->presenter) window->presenter->textChanged();
      if (Window* client = Find(window->parent); client && client->mdi)
        user::detail::UpdateWindowMenu(*client);
      return TRUE;
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || !lParam) return 0;
      // wParam counts the closing null. For the 5 bytes of "Käse" and wParam 3, n starts at 2,
      // between the two bytes of the ä, and steps back to 1, so the buffer gets "K" and the answer
      // is 1.
      std::size_t n = std::min<std::size_t>(wParam - 1, window->text.size());
      // Never cut a UTF-8 sequence in two.
      while (n > 0 && n < window->text.size() && (window->text[n] & 0xC0) == 0x80) --n;
      std::memcpy(reinterpret_cast<LPSTR>(lParam), window->text.data(), n);
      reinterpret_cast<LPSTR>(lParam)[n] = '\0';
      return static_cast<LRESULT>(n);
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(wParam);
      RECT all;
      GetClientRect(window, &all);
      HBRUSH brush = window->background ? window->background
                                        : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      FillRect(dc, &all, brush);
      return 1;
    }
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 still
      // counts as SC_CLOSE, 0xF060. Other commands do nothing here.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // A greyed Close item means the window cannot be closed by the user.
        HMENU system = GetSystemMenu(window, FALSE);
        if (GetMenuState(system, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) return 0;
        SendMessage(window, WM_CLOSE, 0, 0);
      }
      return 0;
    case WM_CLOSE: DestroyWindow(window); return 0;
    default: return 0;
  }
}

LPARAM GetWindowLongPtr(HWND handle, int index) {
  Window* window = Find(handle);
  if (!window) return 0;
  if (index == GWLP_WNDPROC) return reinterpret_cast<LPARAM>(window->procedure);
  return index == GWLP_USERDATA ? window->userData : 0;
}

LPARAM SetWindowLongPtr(HWND handle, int index, LPARAM value) {
  Window* window = Find(handle);
  if (!window) return 0;
  if (index == GWLP_WNDPROC)
    return reinterpret_cast<LPARAM>(
        std::exchange(window->procedure, reinterpret_cast<WNDPROC>(value)));
  return index == GWLP_USERDATA ? std::exchange(window->userData, value) : 0;
}

HWND GetParent(HWND handle) {
  Window* window = Find(handle);
  return window ? Find(window->parent) : nullptr;
}

int GetDlgCtrlID(HWND handle) {
  Window* window = Find(handle);
  return window ? window->id : 0;
}

// Answers whether the window was visible before, not whether the call worked. Hiding leaves the
// minimised and maximised bits and showCommand alone.
BOOL ShowWindow(HWND handle, int command) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  const BOOL wasVisible = window->visible();
  if (command == SW_HIDE) {
    window->style &= ~WS_VISIBLE;
  } else {
    window->style |= WS_VISIBLE;
    window->showCommand = command;
  }
  // SW_SHOW keeps the window as it was.
  if (command == SW_SHOWMINIMIZED || command == SW_SHOWMAXIMIZED || command == SW_SHOWNORMAL ||
      command == SW_RESTORE)
    user::detail::SetShowState(*window, command == SW_SHOWMINIMIZED, command == SW_SHOWMAXIMIZED);
  if (window->presenter) window->presenter->visibilityChanged();
  if (!wasVisible && window->visible()) InvalidateRect(window, nullptr, TRUE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND handle) {
  Window* window = Find(handle);
  return window && window->visible();
}

BOOL IsIconic(HWND handle) {
  Window* window = Find(handle);
  return window && (window->style & WS_MINIMIZE) != 0;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  const BOOL wasDisabled = !window->enabled();
  if (enable)
    window->style &= ~WS_DISABLED;
  else
    window->style |= WS_DISABLED;
  if (window->presenter) window->presenter->enabledChanged();
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle) {
  Window* window = Find(handle);
  return window && window->enabled();
}

// The last parameter is ignored. A pure move sends no WM_SIZE, and neither does a resized control
// without a surface; the presenter hears of both.
BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  window->placement = gdi::Rect::sized(x, y, std::max(0, width), std::max(0, height));
  user::detail::ResizeSurface(*window,
                              user::detail::ClientSizeFor(*window, window->placement.size()));
  if (window->presenter) window->presenter->placementChanged();
  return TRUE;
}

BOOL GetClientRect(HWND handle, LPRECT rect) {
  Window* window = Find(handle);
  if (!window || !rect) return FALSE;
  const gdi::Size size = window->hasSurface()
                             ? window->clientSize()
                             : user::detail::ClientSizeFor(*window, window->placement.size());
  *rect = RECT{0, 0, size.width, size.height};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, LPRECT rect) {
  Window* window = Find(handle);
  if (!window || !rect) return FALSE;
  *rect = gdi::toRECT(window->placement);
  return TRUE;
}

BOOL SetWindowText(HWND window, LPCSTR text) {
  return Find(window)
             ? static_cast<BOOL>(SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)))
             : FALSE;
}

BOOL SetWindowDescription(HWND handle, LPCSTR description) {
  Window* window = Find(handle);
  if (!window) return FALSE;
  window->description = description ? description : "";
  if (window->presenter) window->presenter->descriptionChanged();
  return TRUE;
}

// The size includes the closing null; a negative one would become huge as WPARAM. For a dead
// handle the buffer stays untouched.
int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (size <= 0) return 0;
  return static_cast<int>(
      SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) {
  return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0));
}

// Fixed values that ClientSizeFor builds on, so changing one changes the client area of windows
// created or moved later. An unknown index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYCAPTION: return 20;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CYMENU: return 18;
    default: return 0;
  }
}
