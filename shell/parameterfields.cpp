#include "shell/parameterfields.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

HMENU idOf(int id) { return reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)); }

// ⌊factor · h⌋ with the product formed in floating point.
int rows(double factor, int h) { return static_cast<int>(factor * h); }

// The controls are found again by their ids; the fields by GetDlgItemInt.
void control(HWND window, const char* className, const char* text, DWORD style, int id, int x,
             int y, int w, int h) {
  static_cast<void>(CreateWindow(className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, window,
                                 idOf(id), nullptr, nullptr));
}

}  // namespace

ParameterLayout layoutOf(HWND window) {
  TEXTMETRIC metrics{};
  HDC dc = GetDC(window);
  GetTextMetrics(dc, &metrics);
  ReleaseDC(window, dc);
  return ParameterLayout{metrics.tmAveCharWidth, metrics.tmHeight + metrics.tmExternalLeading};
}

// Each field takes 3.5 rows: its label one row below the previous edit field,
// the edit field (1.5 rows high) right under the label.
void createParameterControls(HWND window, const ParameterLayout& layout,
                             std::span<const ParameterField> fields, int buttonId) {
  const int cw = layout.cw;
  const int h = layout.h;
  double top = 1.0;
  for (const ParameterField& field : fields) {
    control(window, "STATIC", field.label, SS_LEFT, 0, 3 * cw, rows(top, h), 23 * cw, h);
    control(window, "EDIT", "", WS_BORDER | ES_LEFT, field.editId, 3 * cw, rows(top + 1.0, h),
            23 * cw, rows(1.5, h));
    top += 3.5;
  }
  control(window, "BUTTON", "Daten übernehmen", BS_DEFPUSHBUTTON, buttonId, 5 * cw,
          rows(top + 0.5, h), 19 * cw, 2 * h);
}

void describeParameters(HWND window, const char* whose, std::span<const ParameterField> fields) {
  std::string description = std::string("Parameter ") + whose + ":";
  for (std::size_t i = 0; i < fields.size(); ++i)
    description += (i == 0 ? " " : ", ") + std::string(fields[i].label);
  static_cast<void>(SetWindowDescription(window, description.c_str()));
}

std::int16_t shownValue(double value) {
  const double whole = std::trunc(value);
  if (!std::isfinite(whole)) return 0;
  // fmod is exact: the low 16 bits of any whole double, with its sign.
  const auto low = static_cast<std::int32_t>(std::fmod(whole, 65536.0));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low));
}

void showValue(HWND window, int editId, double value) {
  SetDlgItemInt(window, editId, static_cast<UINT>(static_cast<int>(shownValue(value))), TRUE);
}

double unsignedEntry(HWND window, int editId) {
  const UINT read = GetDlgItemInt(window, editId, nullptr, TRUE);
  return static_cast<double>(static_cast<std::uint16_t>(read));
}

std::int16_t signedEntry(HWND window, int editId) {
  return static_cast<std::int16_t>(GetDlgItemInt(window, editId, nullptr, TRUE));
}
