#include "tools/formix-plot/chart_look.h"

#include <QAbstractAxis>
#include <QChart>
#include <QLegend>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <cmath>

ChartLook::ChartLook(QSize size) : scale_(std::min(size.width() / 1200.0, size.height() / 800.0)) {}

QFont ChartLook::font(double pixelsAt1200x800, int leastPixels, bool bold) const {
  QFont font("DejaVu Sans");
  font.setPixelSize(
      std::max(leastPixels, static_cast<int>(std::lround(pixelsAt1200x800 * scale_))));
  font.setBold(bold);
  return font;
}

double ChartLook::lineWidth() const { return std::max(1.5, 3.0 * scale_); }

QColor ChartLook::colour(std::size_t index) {
  // The Okabe-Ito palette, without its yellow, which is too light on white.
  static constexpr std::array<QRgb, 7> colours{0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                                               0x56B4E9, 0xE69F00, 0x000000};
  return QColor(colours[index % colours.size()]);
}

void ChartLook::apply(QChart& chart) const {
  chart.setTitleFont(titleFont());
  chart.setBackgroundRoundness(0);
  chart.setAnimationOptions(QChart::NoAnimation);
  const int margin = static_cast<int>(std::lround(12 * std::max(scale_, 0.5)));
  chart.setMargins(QMargins(margin, margin / 2, margin, margin / 2));
  chart.legend()->setFont(textFont());
  chart.legend()->setAlignment(Qt::AlignBottom);
  // The axis lines in grey, with a tick mark at every label.
  QPen axisPen(QColor(0x70, 0x70, 0x70));
  axisPen.setWidthF(std::max(1.0, scale_));
  for (QAbstractAxis* axis : chart.axes()) {
    axis->setTitleFont(textFont());
    axis->setLabelsFont(labelFont());
    axis->setLineVisible(true);
    axis->setLinePen(axisPen);
  }
}

namespace {

// 1, 2 or 5 times a power of ten: the step nearest above `rough`.
double roundStep(double rough) {
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (factor * power >= rough) return factor * power;
  return 10 * power;
}

}  // namespace

QString ChartLook::title(const QString& heading, const QStringList& details) const {
  QString html = heading.toHtmlEscaped();
  for (const QString& detail : details)
    html += QString("<br><span style=\"font-size:%1px; font-weight:normal\">%2</span>")
                .arg(labelFont().pixelSize())
                .arg(detail.toHtmlEscaped());
  return html;
}

int ChartLook::ticksFor(double pixels) { return std::clamp(static_cast<int>(pixels / 60), 2, 6); }

void ChartLook::countTicks(QValueAxis& axis, double highest, int ticks) {
  const double step = std::max(1.0, roundStep(std::max(highest, 1.0) / ticks));
  const double top = std::ceil(std::max(highest, 1.0) / step) * step;
  // Room beyond the end ticks, so that lines on 0 or on the top are drawn whole.
  const double room = top * headroom;
  axis.setRange(-room, top + room);
  axis.setTickType(QValueAxis::TicksDynamic);
  axis.setTickAnchor(0);
  axis.setTickInterval(step);
  axis.setLabelFormat("%.0f");
}

void ChartLook::valueTicks(QValueAxis& axis, double low, double high, int ticks, bool withRoom) {
  if (high <= low) high = low + std::max(1.0, std::abs(low));
  const double step = roundStep((high - low) / ticks);
  const double first = std::floor(low / step) * step, last = std::ceil(high / step) * step;
  const double room = withRoom ? (last - first) * headroom : 0.0;
  axis.setRange(first - room, last + room);
  axis.setTickType(QValueAxis::TicksDynamic);
  axis.setTickAnchor(first);
  axis.setTickInterval(step);
  axis.setLabelFormat("%g");
}
