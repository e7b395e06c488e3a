#include "platform/gdi/gdi.h"

// The metrics of a classic 640 x 480 system font, whatever the machine: layouts
// built from them are the same headless and on every desktop, and the widget
// layer picks a font that fits these cells.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!dc || !metrics) return FALSE;
  *metrics = TEXTMETRIC{16, 13, 3, 3, 0, 7, 14};
  return TRUE;
}
