#include "tools/formix-plot/chart_sheet.h"

#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/common/whole_file.h"

namespace {

std::string extensionOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Writes `bytes` under `path` whole, through a new file beside it that takes
// the name once every byte is in it; false with the system's reason.
bool writeWholeFile(const std::string& path, const QByteArray& bytes, std::string& error) {
  WholeFile file(path);
  std::string why;
  if (file.write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                 why) &&
      file.commit(why))
    return true;
  error = "cannot write '" + path + "': " + why;
  return false;
}

}  // namespace

ChartSheet::ChartSheet(QSize size, std::optional<int> dpi) : size_(size), dpi_(dpi) {
  scene_.setSceneRect(0, 0, size.width(), size.height());
  scene_.setBackgroundBrush(Qt::white);
}

QChart& ChartSheet::addChart(double top, double height) {
  auto* chart = new QChart;
  scene_.addItem(chart);
  chart->setGeometry(QRectF(0, top * size_.height(), size_.width(), height * size_.height()));
  return *chart;
}

double ChartSheet::addTitle(const QString& html, const QFont& font) {
  auto* title = new QGraphicsTextItem;
  title->setFont(font);
  title->setDefaultTextColor(QColor(0x40, 0x40, 0x40));
  const double margin = size_.width() * 0.025;
  title->setTextWidth(size_.width() - 2 * margin);
  title->setHtml(html);
  title->setPos(margin, margin / 2);
  scene_.addItem(title);
  return (title->boundingRect().height() + margin) / size_.height();
}

std::vector<QChart*> ChartSheet::charts() const {
  std::vector<QChart*> all;
  for (QGraphicsItem* item : scene_.items())
    if (auto* chart = dynamic_cast<QChart*>(item)) all.push_back(chart);
  std::sort(all.begin(), all.end(), [](const QChart* a, const QChart* b) {
    return a->geometry().top() < b->geometry().top();
  });
  return all;
}

void ChartSheet::alignPlotAreas() {
  const std::vector<QChart*> charts = this->charts();
  if (charts.size() < 2) return;
  qreal left = charts.front()->plotArea().left(), right = charts.front()->plotArea().right();
  for (const QChart* chart : charts) {
    left = std::max(left, chart->plotArea().left());
    right = std::min(right, chart->plotArea().right());
  }
  for (QChart* chart : charts) {
    const QRectF area = chart->plotArea();
    chart->setPlotArea(QRectF(left, area.top(), right - left, area.height()));
    if (chart->layout()) chart->layout()->activate();
  }
  // The axes follow a new plot area through posted events.
  QCoreApplication::sendPostedEvents();
  for (QChart* chart : charts)
    if (chart->layout()) chart->layout()->activate();
  QCoreApplication::sendPostedEvents();
}

bool ChartSheet::knowsFormatOf(const std::string& path) {
  const std::string extension = extensionOf(path);
  return extension == ".png" || extension == ".svg";
}

bool ChartSheet::save(const std::string& path, std::string& error) {
  // Lay the charts out now: without an event loop nobody else does.
  for (QChart* chart : charts())
    if (chart->layout()) chart->layout()->activate();
  alignPlotAreas();
  // The whole picture in memory first, so that what reaches the file is
  // written by one writer whose every failure is known.
  QByteArray bytes;
  QBuffer memory(&bytes);
  memory.open(QIODevice::WriteOnly);
  const QRectF area(QPointF(0, 0), QSizeF(size_));
  if (extensionOf(path) == ".svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&memory);
    svg.setSize(size_);
    svg.setViewBox(area);
    if (dpi_) svg.setResolution(*dpi_);
    svg.setTitle("formix-plot");
    QPainter painter(&svg);
    scene_.render(&painter, area, area);
  } else {
    QImage picture(size_, QImage::Format_RGB32);
    picture.fill(Qt::white);
    if (dpi_) {
      const int dotsPerMetre = static_cast<int>(std::lround(*dpi_ / 0.0254));
      picture.setDotsPerMeterX(dotsPerMetre);
      picture.setDotsPerMeterY(dotsPerMetre);
    }
    {
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      scene_.render(&painter, area, area);
    }
    if (!picture.save(&memory, "PNG")) {
      error = "cannot encode the chart as PNG";
      return false;
    }
  }
  return writeWholeFile(path, bytes, error);
}
