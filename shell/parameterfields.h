// What the two parameter windows share: the layout in units of the system
// font, the labelled edit fields with their button, and the conversions
// between the model's parameters and the whole numbers the fields show.
#pragma once

#include <cstdint>
#include <span>

#include "platform/user/user.h"

// cw: average character width; h: character height plus external leading.
struct ParameterLayout {
  int cw;
  int h;
};

// Taken from the window's device context, which is released at once.
[[nodiscard]] ParameterLayout layoutOf(HWND window);

struct ParameterField {
  const char* label;
  int editId;
};

// A label and its edit field per entry, from the top, then the button that
// transfers them ("Daten übernehmen").
void createParameterControls(HWND window, const ParameterLayout& layout,
                             std::span<const ParameterField> fields, int buttonId);

// Tells assistive technology which parameters the window holds: "Parameter
// der Ameisen: Geruch schlechtes Futter, ..." for `whose` "der Ameisen". Its
// caption, "Parameter", is the same for both windows.
void describeParameters(HWND window, const char* whose, std::span<const ParameterField> fields);

// The field shows the low 16 bits, as a signed number, of the value truncated
// toward zero.
[[nodiscard]] std::int16_t shownValue(double value);
void showValue(HWND window, int editId, double value);

// The entry read as a signed number and taken as unsigned 16 bits (-1 reads
// 65535); text that is not a number reads 0.
[[nodiscard]] double unsignedEntry(HWND window, int editId);
// The entry as a signed 16-bit count.
[[nodiscard]] std::int16_t signedEntry(HWND window, int editId);
