// A picture of one or more charts, drawn off-screen and saved as PNG or SVG
// (by the file's extension). Needs a QApplication, on any platform plugin,
// "offscreen" included.
#pragma once

#include <QGraphicsScene>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

class QChart;

class ChartSheet {
 public:
  // `dpi`: the resolution the file names for print; none: the default.
  explicit ChartSheet(QSize size, std::optional<int> dpi = std::nullopt);

  // A new chart over the share [top, top + height) of the sheet's height (0 to 1).
  [[nodiscard]] QChart& addChart(double top, double height);
  // A title over the whole sheet, rich text in `font` wrapped to its width;
  // answers the share of the height it takes from the top.
  double addTitle(const QString& html, const QFont& font);
  [[nodiscard]] QSize size() const { return size_; }
  // The charts, from the top.
  [[nodiscard]] std::vector<QChart*> charts() const;

  // Writes the picture whole under `path` or not at all; false with the
  // reason. Charts one above the other get plot areas of the same left and
  // right edges, so that their axes line up.
  [[nodiscard]] bool save(const std::string& path, std::string& error);

  // Whether `path` names a format the sheet can write.
  [[nodiscard]] static bool knowsFormatOf(const std::string& path);

 private:
  void alignPlotAreas();

  QSize size_;
  std::optional<int> dpi_;
  QGraphicsScene scene_;  // owns the charts
};
