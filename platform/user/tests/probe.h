#pragma once
// A window of a test class that records its messages and lets a test answer them.

#include <functional>
#include <vector>

#include "platform/user/headless.h"
#include "platform/user/user.h"

class Probe {
 public:
  static constexpr LPCSTR className = "Probe";

  explicit Probe(DWORD style = WS_CHILD | WS_VISIBLE, HWND parent = nullptr, int x = 0, int y = 0,
                 int w = 20, int h = 10) {
    static const bool registered = [] {
      WNDCLASS c;
      c.lpfnWndProc = &Probe::procedure;
      c.lpszClassName = className;
      return RegisterClass(&c) != FALSE;
    }();
    (void)registered;
    if ((style & WS_CHILD) && !parent) parent = desktop();
    hwnd = CreateWindow(className, "probe", style, x, y, w, h, parent, nullptr, nullptr, this);
  }
  ~Probe() { DestroyWindow(hwnd); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  [[nodiscard]] int count(UINT message) const {
    int n = 0;
    for (UINT m : messages) n += m == message;
    return n;
  }

  HWND hwnd = nullptr;
  std::vector<UINT> messages;
  // Answers a message in place of DefWindowProc when it returns true.
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT&)> answer;

 private:
  static HWND desktop() {
    static HWND top = CreateWindow("STATIC", "desktop", WS_VISIBLE, 0, 0, 800, 600, nullptr,
                                   nullptr, nullptr, nullptr);
    return top;
  }

  static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtr(
          hwnd, GWLP_USERDATA,
          reinterpret_cast<LPARAM>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<Probe*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    if (self) {
      self->messages.push_back(message);
      LRESULT result = 0;
      if (self->answer && self->answer(message, wParam, lParam, result)) return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  }
};
