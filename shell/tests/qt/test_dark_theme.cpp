// The windows under a dark desktop theme: every text stays legible on the
// background it is drawn on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPalette>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <map>

#include "shell/tests/qt/desktop_fixture.h"

namespace {

using namespace desktoptest;

// A dark desktop theme, as a platform theme gives it (qt6ct's "darker" with
// Fusion, say): light text on dark windows, fields and buttons.
struct DarkTheme {
  QPalette before = QApplication::palette();
  DarkTheme() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::Text, QColor(240, 240, 240));
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, QColor(240, 240, 240));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(dark);
  }
  ~DarkTheme() { QApplication::setPalette(before); }
  DarkTheme(const DarkTheme&) = delete;
  DarkTheme& operator=(const DarkTheme&) = delete;
};

// The theme in force before the program makes its windows.
struct DarkDesktop : DarkTheme, Desktop {};

// WCAG's relative luminance of a colour, and the contrast ratio of two.
double luminance(QRgb rgb) {
  auto linear = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How far the control's text stands out from its background as `shown`: the
// most contrasting pixel against the commonest, inside the control's border.
double textContrast(const QImage& shown, const QWidget& control) {
  const QRect inside = control.geometry().adjusted(3, 3, -3, -3) & shown.rect();
  std::map<QRgb, int> counts;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) ++counts[shown.pixel(x, y)];
  if (counts.empty()) return 0;
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  double most = 1;
  for (const auto& [colour, count] : counts) most = std::max(most, contrast(colour, background));
  return most;
}

// Every control of a window legible, as its client area shows it.
void expectLegible(QWidget& client) {
  const QImage shown = client.grab().toImage();
  const QList<QWidget*> controls = client.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(controls.isEmpty());
  for (QWidget* control : controls) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
    if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
    EXPECT_GE(textContrast(shown, *control), 4.5)
        << control->metaObject()->className() << " \"" << text.toStdString() << "\"";
  }
}

TEST_F(DarkDesktop, EveryTextOfTheWindowsAndThePeriodDialogIsLegible) {
  for (HWND window :
       {control(), frame().antParameterWindow->HWindow, frame().colonyParameterWindow->HWindow}) {
    SCOPED_TRACE(widget<QMdiSubWindow>(window)->windowTitle().toStdString());
    expectLegible(*widget<QMdiSubWindow>(window)->widget());
  }
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    SCOPED_TRACE("the period dialog");
    auto* client = dialog->findChild<QLabel*>()->parentWidget();
    expectLegible(*client);
    seen = true;
    dialog->reject();
  });
  click(control(), 104);
  EXPECT_TRUE(seen);
}

}  // namespace
