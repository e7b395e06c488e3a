#include "tools/formix-plot/sweep_chart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "tools/formix-plot/chart_labels.h"
#include "tools/formix-plot/chart_look.h"
#include "tools/formix-plot/chart_sheet.h"
#include "tools/formix-plot/run_summary.h"

namespace {

QStringList detailsOf(const SweepChartData& data, const std::string& x, const std::string& by) {
  QString replicates = QString("mean \u00b1 ") + spreadKindWords(data.spread) + " of ";
  replicates += data.fewestReplicates == data.mostReplicates
                    ? QString::number(data.mostReplicates)
                    : QString("%1 to %2").arg(data.fewestReplicates).arg(data.mostReplicates);
  replicates += data.mostReplicates == 1 ? " run per point" : " runs per point";
  if (data.failed > 0) replicates += QString("; %1 failed runs left out").arg(data.failed);
  if (data.withoutMeasure > 0)
    replicates += QString("; %1 runs without a value left out").arg(data.withoutMeasure);
  for (const auto& [name, values] : data.pooled) {
    QStringList shown;
    for (const std::string& value : values) shown.append(QString::fromStdString(value));
    replicates +=
        QString("; pooled over %1 %2").arg(QString::fromStdString(name), shown.join(", "));
  }
  QStringList fixed;
  for (const auto& [name, value] : data.fixed)
    if (name != x && name != by)
      fixed.append(QString::fromStdString(name + " " + shortNumber(value)));
  // The seeds: one for all, each run's own (in the results' rows), or none.
  if (data.seeded == 0)
    fixed.append("unseeded");
  else if (data.seeded < data.runs)
    fixed.append(QString("%1 of %2 runs seeded").arg(data.seeded).arg(data.runs));
  else if (data.sharedSeed)
    fixed.append(QString("seed %1").arg(*data.sharedSeed));
  else if (data.baseSeed)
    fixed.append(QString("seeds from base seed %1").arg(*data.baseSeed));
  else
    fixed.append("each run its own seed");
  QStringList details{replicates};
  details.append(fixed.join(", "));
  return details;
}

// Where points stand along the parameter's axis: values as they are, or on
// a logarithmic axis their logarithms, in which the caps' widths and the
// lines' offsets are even.
struct ParameterScale {
  bool logarithmic;
  [[nodiscard]] double along(double x) const { return logarithmic ? std::log10(x) : x; }
  [[nodiscard]] double value(double along) const {
    return logarithmic ? std::pow(10.0, along) : along;
  }
  [[nodiscard]] double shifted(double x, double by) const { return value(along(x) + by); }
};

// A vertical bar from mean - deviation to mean + deviation with caps, as one
// polyline drawn in the line's colour and kept out of the legend.
void addErrorBar(QChart& chart, const SweepPoint& point, double capHalfWidth,
                 const ParameterScale& scale, const QPen& pen, QAbstractAxis* x, QAbstractAxis* y) {
  if (point.deviation <= 0) return;
  const double low = point.mean - point.deviation, high = point.mean + point.deviation;
  const double left = scale.shifted(point.x, -capHalfWidth),
               right = scale.shifted(point.x, capHalfWidth);
  auto* bar = new QLineSeries;
  bar->append(
      {{left, high}, {right, high}, {point.x, high}, {point.x, low}, {left, low}, {right, low}});
  QPen thin = pen;
  thin.setWidthF(std::max(1.0, pen.widthF() * 0.6));
  bar->setPen(thin);
  chart.addSeries(bar);
  bar->attachAxis(x);
  bar->attachAxis(y);
  for (QLegendMarker* marker : chart.legend()->markers(bar)) marker->setVisible(false);
}

// The parameter's axis from `left` to `right` (in the scale's terms).
QAbstractAxis* parameterAxis(const ParameterScale& scale, double left, double right, double width) {
  if (!scale.logarithmic) {
    auto* axis = new QValueAxis;
    ChartLook::valueTicks(*axis, left, right, ChartLook::ticksFor(width / 2), false);
    return axis;
  }
  auto* axis = new QLogValueAxis;
  axis->setBase(10);
  axis->setLabelFormat("%g");
  axis->setMinorTickCount(8);  // 2 to 9 times each power of ten
  axis->setRange(scale.value(left), scale.value(right));
  return axis;
}

}  // namespace

bool drawSweep(const SweepChartData& data, const std::string& x, const std::string& y,
               const std::string& by, bool logX, ChartSheet& sheet, std::string& error) {
  const ParameterScale scale{logX};
  double left = data.lines.front().points.front().x, right = left;
  double low = 0, high = 1;
  for (const SweepLine& line : data.lines)
    for (const SweepPoint& p : line.points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      low = std::min(low, p.mean - p.deviation);
      high = std::max(high, p.mean + p.deviation);
    }
  if (logX && left <= 0) {
    error = "--log-x: '" + x + "' takes the value " + shortNumber(left) +
            ", which a logarithmic axis cannot show";
    return false;
  }
  const ChartLook look(sheet.size());
  QString heading = measureLabel(y).section(" (", 0, 0) + " against " +
                    parameterLabel(x).section(" (", 0, 0) +
                    (by.empty() ? "" : ", one line per " + parameterLabel(by));
  heading[0] = heading[0].toUpper();
  const double top = sheet.addTitle(look.title(heading, detailsOf(data, x, by)), look.titleFont());
  QChart& chart = sheet.addChart(top, 1 - top);
  const double first = scale.along(left), last = scale.along(right);
  const double span = last > first ? last - first : std::max(1.0, std::abs(first));
  const double width = sheet.size().width(), height = (1 - top) * sheet.size().height();
  QAbstractAxis* xAxis = parameterAxis(scale, first - span * 0.04, last + span * 0.04, width);
  auto* yAxis = new QValueAxis;
  chart.addAxis(xAxis, Qt::AlignBottom);
  chart.addAxis(yAxis, Qt::AlignLeft);
  const double capHalfWidth = span * 0.012;
  // Lines side by side, a little apart, so that their bars at one value do not hide each other.
  const double dodge = capHalfWidth * 1.5;
  for (std::size_t i = 0; i < data.lines.size(); ++i) {
    const SweepLine& line = data.lines[i];
    const double shift =
        (static_cast<double>(i) - (static_cast<double>(data.lines.size()) - 1) / 2) * dodge;
    QPen pen(ChartLook::colour(i), look.lineWidth());
    auto* series = new QLineSeries;
    series->setName(line.by
                        ? parameterLabel(by) + " " + QString::fromStdString(shortNumber(*line.by))
                        : measureLabel(y).section(" (", 0, 0));
    series->setPen(pen);
    series->setPointsVisible(true);
    series->setMarkerSize(look.lineWidth() * 3);
    for (const SweepPoint& p : line.points) series->append(scale.shifted(p.x, shift), p.mean);
    chart.addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    for (SweepPoint p : line.points) {
      p.x = scale.shifted(p.x, shift);
      addErrorBar(chart, p, capHalfWidth, scale, pen, xAxis, yAxis);
    }
  }
  // The legend says what the bars are.
  auto* bars = new QLineSeries;
  bars->setName(QString("error bars: \u00b1 ") + spreadKindWords(data.spread));
  QPen barPen(QColor(96, 96, 96), std::max(1.0, look.lineWidth() * 0.6));
  bars->setPen(barPen);
  chart.addSeries(bars);
  bars->attachAxis(xAxis);
  bars->attachAxis(yAxis);
  xAxis->setTitleText(parameterLabel(x) + (logX ? " (logarithmic)" : ""));
  ChartLook::valueTicks(*yAxis, low, high, ChartLook::ticksFor(height - 120), true);
  yAxis->setTitleText(measureLabel(y));
  look.apply(chart);
  return true;
}
