#pragma once
// A small memory bitmap for pixel tests, shown as text: '.' white, '#' black,
// other colours by the letter given in the legend.

#include <map>
#include <string>

#include "platform/gdi/gdi.h"

class Canvas {
 public:
  Canvas(int width, int height, COLORREF background = RGB(255, 255, 255))
      : width_(width), height_(height) {
    screen_ = CreateCompatibleDC(nullptr);
    dc = CreateCompatibleDC(screen_);
    bitmap_ = CreateCompatibleBitmap(screen_, width, height);
    old_ = SelectObject(dc, bitmap_);
    HBRUSH brush = CreateSolidBrush(background);
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
  }
  ~Canvas() {
    SelectObject(dc, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc);
    DeleteDC(screen_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  [[nodiscard]] std::string picture(const std::map<COLORREF, char>& legend = {}) const {
    std::string text;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const COLORREF c = GetPixel(dc, x, y);
        if (auto it = legend.find(c); it != legend.end())
          text += it->second;
        else if (c == RGB(255, 255, 255))
          text += '.';
        else if (c == RGB(0, 0, 0))
          text += '#';
        else
          text += '?';
      }
      text += '\n';
    }
    return text;
  }
  [[nodiscard]] int count(COLORREF colour) const {
    int n = 0;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) n += GetPixel(dc, x, y) == colour;
    return n;
  }

  HDC dc;

 private:
  int width_, height_;
  HDC screen_;
  HBITMAP bitmap_;
  HBITMAP old_;
};

// Joins picture rows so that expectations read like the pixels.
inline std::string rows(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) (text += line) += '\n';
  return text;
}
