// How a chart looks at a given picture size: text and lines grow with the
// picture, within bounds, so a chart reads at 1200 x 800 as at 600 x 400.
#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStringList>

class QChart;
class QValueAxis;

class ChartLook {
 public:
  explicit ChartLook(QSize size);

  [[nodiscard]] QFont titleFont() const { return font(24, 13, true); }
  [[nodiscard]] QFont textFont() const { return font(17, 11, false); }
  [[nodiscard]] QFont labelFont() const { return font(15, 10, false); }
  [[nodiscard]] double lineWidth() const;
  // Colours told apart also by those with a colour vision deficiency.
  [[nodiscard]] static QColor colour(std::size_t index);

  // Fonts, margins and legend for `chart` and its axes; call it once the axes are there.
  void apply(QChart& chart) const;

  // A title of a bold heading and lines of detail in smaller type.
  [[nodiscard]] QString title(const QString& heading, const QStringList& details) const;

  // The share of an axis's span left beyond its end ticks, so that what lies
  // on them is drawn whole.
  static constexpr double headroom = 0.04;

  // Ticks of an axis of counts at whole, round steps (1, 2, 5, 10, ...), so no
  // label repeats, about `ticks` of them, from 0, with headroom.
  static void countTicks(QValueAxis& axis, double highest, int ticks);
  // Ticks of an axis of values from `low` to `high` at round steps; with
  // `withRoom`, headroom beyond the end ticks.
  static void valueTicks(QValueAxis& axis, double low, double high, int ticks, bool withRoom);
  // How many ticks an axis `pixels` long holds without crowding its labels.
  [[nodiscard]] static int ticksFor(double pixels);

 private:
  [[nodiscard]] QFont font(double pixelsAt1200x800, int leastPixels, bool bold) const;

  double scale_;
};
