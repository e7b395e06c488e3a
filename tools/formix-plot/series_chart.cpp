#include "tools/formix-plot/series_chart.h"

#include <QChart>
#include <QLegend>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>

#include "tools/common/run_names.h"
#include "tools/formix-plot/chart_labels.h"
#include "tools/formix-plot/chart_look.h"
#include "tools/formix-plot/chart_sheet.h"
#include "tools/formix-plot/run_summary.h"

namespace {

constexpr std::array<const char*, 4> foodColumns = {"good_left", "good_home", "bad_left",
                                                    "bad_away"};
constexpr const auto& antColumns = antStateNames;

QString titleOf(const std::optional<nlohmann::json>& summary, const std::string& source,
                const ChartLook& look) {
  if (!summary)
    return look.title("Time series of " +
                          QString::fromStdString(std::filesystem::path(source).filename().string()),
                      {"no run summary found beside it: parameters and seed unknown"});
  static const nlohmann::json none = nlohmann::json::object();
  const auto parameters = summary->find("parameters");
  return look.title(
      "Time series: " + QString::fromStdString(describeColony(*summary)),
      {QString::fromStdString(describeAnts(parameters != summary->end() ? *parameters : none))});
}

// The ants' states in a legend that fits one line at 600 pixels.
QString stateLabel(const std::string& column) {
  if (column == "reporting_good_food") return "reporting food";
  if (column == "carrying_good_food") return "carrying good";
  if (column == "carrying_bad_food") return "carrying bad";
  if (column == "bad_away") return "bad food carried away";
  return columnLabel(column);
}

// Lines of `columns` against time on `chart`, with its axes. The columns are
// counts sampled at the rows' times, each holding until the next: steps, not
// slopes. Bad food is drawn dashed, so that it reads in grey too.
template <std::size_t N>
void plotColumns(QChart& chart, QSizeF pixels, const SeriesTable& series,
                 const std::array<const char*, N>& columns, const QString& yTitle,
                 const QString& xTitle, const ChartLook& look) {
  const std::vector<double>& time = *series.column("time");
  auto* x = new QValueAxis;
  auto* y = new QValueAxis;
  chart.addAxis(x, Qt::AlignBottom);
  chart.addAxis(y, Qt::AlignLeft);
  double highest = 1;
  for (std::size_t c = 0; c < N; ++c) {
    const std::vector<double>& values = *series.column(columns[c]);
    auto* line = new QLineSeries;
    line->setName(stateLabel(columns[c]));
    QPen pen(ChartLook::colour(c), look.lineWidth());
    if (std::string_view(columns[c]).substr(0, 4) == "bad_") pen.setStyle(Qt::DashLine);
    line->setPen(pen);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(2 * values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0 && values[i] != values[i - 1]) points.append(QPointF(time[i], values[i - 1]));
      points.append(QPointF(time[i], values[i]));
      highest = std::max(highest, values[i]);
    }
    line->replace(points);
    chart.addSeries(line);
    line->attachAxis(x);
    line->attachAxis(y);
  }
  ChartLook::valueTicks(*x, 0, time.empty() ? 0.0 : time.back(),
                        ChartLook::ticksFor(pixels.width() / 2), false);
  x->setTitleText(xTitle);
  ChartLook::countTicks(*y, highest, ChartLook::ticksFor(pixels.height() - 90));
  y->setTitleText(yTitle);
  look.apply(chart);
}

}  // namespace

bool drawSeries(const SeriesTable& series, const std::string& source,
                const std::optional<nlohmann::json>& summary, ChartSheet& sheet,
                std::string& error) {
  std::vector<const char*> needed{"time"};
  needed.insert(needed.end(), foodColumns.begin(), foodColumns.end());
  needed.insert(needed.end(), antColumns.begin(), antColumns.end());
  for (const char* column : needed)
    if (!series.column(column)) {
      error = "'" + source + "' has no column '" + column + "'";
      return false;
    }
  const ChartLook look(sheet.size());
  const double top = sheet.addTitle(titleOf(summary, source, look), look.titleFont());
  // Food above, ants below, on one time axis: only the lower one names it.
  const double foodHeight = (1 - top) * 0.46, antsHeight = 1 - top - foodHeight;
  const auto pixels = [&](double share) {
    return QSizeF(sheet.size().width(), share * sheet.size().height());
  };
  plotColumns(sheet.addChart(top, foodHeight), pixels(foodHeight), series, foodColumns, "items", "",
              look);
  plotColumns(sheet.addChart(top + foodHeight, antsHeight), pixels(antsHeight), series, antColumns,
              "ants", "simulated time (s)", look);
  return true;
}
