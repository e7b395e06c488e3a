// A picture of one or more charts, drawn off-screen and saved as PNG or SVG
// (by the file's extension). Needs a QApplication, on any platform plugin,
// "offscreen" included.
#pragma once

#include <QGraphicsScene>
#include <QSize>
#include <string>

class QChart;

class ChartSheet {
 public:
  explicit ChartSheet(QSize size);

  // A new chart over the share [top, top + height) of the sheet's height (0 to 1).
  [[nodiscard]] QChart& addChart(double top, double height);
  // A title over the whole sheet, rich text in `font` wrapped to its width;
  // answers the share of the height it takes from the top.
  double addTitle(const QString& html, const QFont& font);
  [[nodiscard]] QSize size() const { return size_; }

  // Writes the picture whole under `path` or not at all; false with the reason.
  [[nodiscard]] bool save(const std::string& path, std::string& error);

  // Whether `path` names a format the sheet can write.
  [[nodiscard]] static bool knowsFormatOf(const std::string& path);

 private:
  QSize size_;
  QGraphicsScene scene_;  // owns the charts
};
