#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <algorithm>

#include "gdi/gdi.h"

BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
  if (!dc || !metrics) return FALSE;
  if (!QGuiApplication::instance()) {
    *metrics = TEXTMETRIC{16, 13, 3, 3, 0, 7, 14};
    return TRUE;
  }
  const QFontMetrics font(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  metrics->tmAscent = font.ascent();
  metrics->tmDescent = font.descent();
  metrics->tmHeight = font.height();
  metrics->tmInternalLeading = 0;
  metrics->tmExternalLeading = std::max(0, font.lineSpacing() - font.height());
  metrics->tmAveCharWidth = font.averageCharWidth();
  metrics->tmMaxCharWidth = font.maxWidth();
  return TRUE;
}
