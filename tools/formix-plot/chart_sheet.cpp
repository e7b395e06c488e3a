#include "tools/formix-plot/chart_sheet.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <filesystem>

namespace {

std::string extensionOf(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

ChartSheet::ChartSheet(QSize size) : size_(size) {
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

bool ChartSheet::knowsFormatOf(const std::string& path) {
  const std::string extension = extensionOf(path);
  return extension == ".png" || extension == ".svg";
}

bool ChartSheet::save(const std::string& path, std::string& error) {
  // Lay the charts out now: without an event loop nobody else does.
  for (QGraphicsItem* item : scene_.items())
    if (auto* chart = dynamic_cast<QChart*>(item); chart && chart->layout())
      chart->layout()->activate();
  const auto fail = [&](const QString& why) {
    error = "cannot write '" + path + "': " + why.toStdString();
    return false;
  };
  // Drawn in memory first, then written unbuffered: a buffered write misses
  // a write cut short by a full disk or a limit on file sizes.
  QByteArray bytes;
  QBuffer drawn(&bytes);
  drawn.open(QIODevice::WriteOnly);
  const QRectF area(QPointF(0, 0), QSizeF(size_));
  if (extensionOf(path) == ".svg") {
    QSvgGenerator svg;
    svg.setOutputDevice(&drawn);
    svg.setSize(size_);
    svg.setViewBox(area);
    svg.setTitle("formix-plot");
    QPainter painter(&svg);
    scene_.render(&painter, area, area);
  } else {
    QImage picture(size_, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
      QPainter painter(&picture);
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setRenderHint(QPainter::TextAntialiasing);
      scene_.render(&painter, area, area);
    }
    if (!picture.save(&drawn, "PNG")) return fail("cannot encode the picture as PNG");
  }
  QSaveFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return fail(file.errorString());
  for (qint64 done = 0; done < bytes.size();) {
    const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
    if (n <= 0) {  // the write after one cut short says why
      const QString why = file.errorString();
      file.cancelWriting();
      return fail(why);
    }
    done += n;
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}
