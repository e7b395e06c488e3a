#include "tools/formix-plot/sweep_chart.h"

#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>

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
  QStringList details{replicates};
  if (!fixed.isEmpty()) details.append(fixed.join(", "));
  return details;
}

// A vertical bar from mean - deviation to mean + deviation with caps, as one
// polyline drawn in the line's colour and kept out of the legend.
void addErrorBar(QChart& chart, const SweepPoint& point, double capHalfWidth, const QPen& pen,
                 QValueAxis* x, QValueAxis* y) {
  if (point.deviation <= 0) return;
  const double low = point.mean - point.deviation, high = point.mean + point.deviation;
  auto* bar = new QLineSeries;
  bar->append({{point.x - capHalfWidth, high},
               {point.x + capHalfWidth, high},
               {point.x, high},
               {point.x, low},
               {point.x - capHalfWidth, low},
               {point.x + capHalfWidth, low}});
  QPen thin = pen;
  thin.setWidthF(std::max(1.0, pen.widthF() * 0.6));
  bar->setPen(thin);
  chart.addSeries(bar);
  bar->attachAxis(x);
  bar->attachAxis(y);
  for (QLegendMarker* marker : chart.legend()->markers(bar)) marker->setVisible(false);
}

}  // namespace

void drawSweep(const SweepChartData& data, const std::string& x, const std::string& y,
               const std::string& by, ChartSheet& sheet) {
  const ChartLook look(sheet.size());
  QString heading = measureLabel(y).section(" (", 0, 0) + " against " +
                    parameterLabel(x).section(" (", 0, 0) +
                    (by.empty() ? "" : ", one line per " + parameterLabel(by));
  heading[0] = heading[0].toUpper();
  const double top = sheet.addTitle(look.title(heading, detailsOf(data, x, by)), look.titleFont());
  QChart& chart = sheet.addChart(top, 1 - top);
  auto* xAxis = new QValueAxis;
  auto* yAxis = new QValueAxis;
  chart.addAxis(xAxis, Qt::AlignBottom);
  chart.addAxis(yAxis, Qt::AlignLeft);
  double left = data.lines.front().points.front().x, right = left;
  double low = 0, high = 1;
  for (const SweepLine& line : data.lines)
    for (const SweepPoint& p : line.points) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      low = std::min(low, p.mean - p.deviation);
      high = std::max(high, p.mean + p.deviation);
    }
  const double span = right > left ? right - left : std::max(1.0, std::abs(left));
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
    for (const SweepPoint& p : line.points) series->append(p.x + shift, p.mean);
    chart.addSeries(series);
    series->attachAxis(xAxis);
    series->attachAxis(yAxis);
    for (SweepPoint p : line.points) {
      p.x += shift;
      addErrorBar(chart, p, capHalfWidth, pen, xAxis, yAxis);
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
  const double width = sheet.size().width(), height = (1 - top) * sheet.size().height();
  ChartLook::valueTicks(*xAxis, left - span * 0.04, right + span * 0.04,
                        ChartLook::ticksFor(width / 2));
  xAxis->setTitleText(parameterLabel(x));
  ChartLook::valueTicks(*yAxis, low, high, ChartLook::ticksFor(height - 120));
  yAxis->setTitleText(measureLabel(y));
  look.apply(chart);
}
