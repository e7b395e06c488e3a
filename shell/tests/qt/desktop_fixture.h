// The desktop program on the widget presentation, as a user sees and uses it:
// a DSFormix with its frame up, and the Qt widgets that show its windows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/user/qt/widgets.h"
#include "shell/tests/formix_fixture.h"

namespace desktoptest {

// ms a condition may take before the test fails: it passes long before, unless
// something is wrong, however loaded the machine.
inline constexpr int patience = 60000;

template <class W>
W* widget(HWND window) {
  return qobject_cast<W*>(user::qt::WidgetOf(window));
}

inline void click(HWND window, int id) {
  auto* button = widget<QPushButton>(GetDlgItem(window, id));
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

inline QAction* menuAction(QMainWindow& main, const QString& popup, const QString& item) {
  for (QAction* p : main.menuBar()->actions())
    if (p->text() == popup)
      for (QAction* a : p->menu()->actions())
        if (a->text() == item) return a;
  return nullptr;
}

struct Desktop : testing::Test {
  test_support::ParameterGuard parameters;
  DSFormix formix{nullptr, nullptr, "", SW_SHOWNORMAL};

  Desktop() {
    formix.InitInstance();
    QApplication::processEvents();
  }
  [[nodiscard]] TDSMDIFrame& frame() const { return *static_cast<TDSMDIFrame*>(formix.MainWindow); }
  [[nodiscard]] QMainWindow& main() const { return *widget<QMainWindow>(frame().HWindow); }
  [[nodiscard]] HWND control() const { return frame().controlWindow->HWindow; }
  [[nodiscard]] QString timeLine() const {
    return widget<QLabel>(GetDlgItem(control(), 105))->text();
  }
  // Waits until the run has processed `events` more events.
  [[nodiscard]] bool eventsPass(int events) const {
    int seen = 0;
    const QString start = timeLine();
    QString last = start;
    return QTest::qWaitFor(
        [&] {
          if (timeLine() != last) {
            last = timeLine();
            ++seen;
          }
          return seen >= events;
        },
        patience);
  }
  // Opens the period dialog ("Takt..."), lets `look` at it and cancels it.
  void withPeriodDialog(const std::function<void(QDialog&)>& look) const {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      look(*dialog);
      seen = true;
      dialog->reject();
    });
    click(control(), 104);
    EXPECT_TRUE(seen);
  }
};

}  // namespace desktoptest
