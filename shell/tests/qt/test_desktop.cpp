// The program's windows as Qt widgets: what a user sees and clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <map>

#include "kernel/dseventqueue.h"
#include "platform/owl/dialog.h"
#include "platform/user/qt/widgets.h"
#include "shell/tests/formix_fixture.h"
#include "views/sim.h"

namespace {

using test_support::ParameterGuard;

constexpr int patience = 5000;  // ms a condition may take before the test fails

template <class W>
W* widget(HWND window) {
  return qobject_cast<W*>(user::qt::WidgetOf(window));
}

void click(HWND window, int id) {
  auto* button = widget<QPushButton>(GetDlgItem(window, id));
  ASSERT_NE(button, nullptr) << id;
  QTest::mouseClick(button, Qt::LeftButton);
}

QAction* menuAction(QMainWindow& main, const QString& popup, const QString& item) {
  for (QAction* p : main.menuBar()->actions())
    if (p->text() == popup)
      for (QAction* a : p->menu()->actions())
        if (a->text() == item) return a;
  return nullptr;
}

struct Desktop : testing::Test {
  ParameterGuard parameters;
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
};

TEST_F(Desktop, TheFrameShowsItsMenuAndTheFourChildren) {
  EXPECT_EQ(main().windowTitle(), "Vazuzo ro Redi");
  EXPECT_FALSE(main().windowIcon().isNull());
  ASSERT_NE(menuAction(main(), "&Animation", "St&art"), nullptr);
  ASSERT_NE(menuAction(main(), "&Fenster", "&4 Ameisenstaat"), nullptr);
  const struct {
    HWND window;
    const char* title;
    QRect placement;
  } children[] = {{control(), "Steuerung", {0, 0, 200, 300}},
                  {frame().antParameterWindow->HWindow, "Parameter", {80, 80, 210, 445}},
                  {frame().colonyParameterWindow->HWindow, "Parameter", {40, 40, 210, 330}},
                  {frame().colonyWindow->HWindow, "Ameisenstaat", {200, 0, 500, 500}}};
  for (const auto& child : children) {
    SCOPED_TRACE(child.title);
    auto* sub = widget<QMdiSubWindow>(child.window);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle(), child.title);
    EXPECT_EQ(sub->geometry(), child.placement);
    EXPECT_EQ(sub->minimumSize(), child.placement.size());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowCloseButtonHint);
  }
}

TEST_F(Desktop, TilingAndCascadingKeepTheFramesSize) {
  main().resize(800, 600);
  QApplication::processEvents();
  const QSize before = main().size();
  for (const char* item : {"&Tile", "&Cascade"}) {
    QAction* action = menuAction(main(), "&Fenster", item);
    ASSERT_NE(action, nullptr);
    action->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main().size(), before) << item;
  }
}

TEST_F(Desktop, StartFromTheButtonRunsOnQtsTimerAndPauseAndStopFollow) {
  click(control(), 101);
  EXPECT_EQ(formix.runState(), running);
  ASSERT_TRUE(eventsPass(5));
  EXPECT_TRUE(timeLine().startsWith(" Zeit  "));
  click(control(), 102);
  EXPECT_EQ(formix.runState(), paused);
  const double time = TheAntColony->eventQueue->currentTime;
  QTest::qWait(200);
  EXPECT_EQ(TheAntColony->eventQueue->currentTime, time);
  click(control(), 103);
  EXPECT_EQ(formix.runState(), stopped);
  EXPECT_EQ(timeLine(), " Zeit   0: 0: 0.  0");
}

TEST_F(Desktop, StartFromTheMenu) {
  menuAction(main(), "&Animation", "St&art")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return formix.runState() == running; }, patience));
  EXPECT_TRUE(eventsPass(3));
  menuAction(main(), "&Animation", "St&op")->trigger();
  EXPECT_TRUE(QTest::qWaitFor([&] { return formix.runState() == stopped; }, patience));
}

TEST_F(Desktop, ThePeriodDialogShowsThePeriodAndTakesANewOne) {
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Vuzuze do vo Viz");
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    shown = edit->text();
    EXPECT_EQ(edit->maxLength(), 19);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);  // typed as a user types
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "  25ms");
    for (auto* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "&OK") QTest::mouseClick(button, Qt::LeftButton);
  });
  click(control(), 104);
  EXPECT_EQ(shown, "40");
  EXPECT_EQ(formix.clockPeriodMs(), 25);
}

// At 0 ms the run ticks whenever the loop is idle, and everything else still
// happens: other timers fire, buttons work, windows move.
TEST_F(Desktop, AtZeroMillisecondsTheProgramStaysResponsive) {
  click(control(), 101);
  formix.setClockPeriod(0);
  ASSERT_TRUE(eventsPass(50));
  bool otherTimerFired = false;
  QTimer::singleShot(30, [&] { otherTimerFired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimerFired; }, patience));
  auto* sub = widget<QMdiSubWindow>(frame().antParameterWindow->HWindow);
  sub->move(120, 100);
  QApplication::processEvents();
  EXPECT_EQ(sub->pos(), QPoint(120, 100));
  click(control(), 102);
  EXPECT_EQ(formix.runState(), paused);
}

TEST_F(Desktop, AHugeColonyRunsAndTheProgramStillAnswers) {
  const HWND colonyParameters = frame().colonyParameterWindow->HWindow;
  auto* ants = widget<QLineEdit>(GetDlgItem(colonyParameters, 101));
  QTest::keyClick(ants, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(ants, "5000");
  click(colonyParameters, 105);
  ASSERT_EQ(numberOfAnts, 5000);
  click(control(), 101);
  ASSERT_TRUE(eventsPass(20));
  bool otherTimerFired = false;
  QTimer::singleShot(10, [&] { otherTimerFired = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return otherTimerFired; }, patience));
  click(control(), 103);
  EXPECT_EQ(TheAntColony, nullptr);
}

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

// The program used from the keyboard, its frame the active window.
struct Keyboard : Desktop {
  Keyboard() {
    main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
    for (int i = 0; i < 3; ++i) QApplication::processEvents();  // the menu bar rebuilt
  }
  [[nodiscard]] static QLineEdit* field(HWND window, int id) {
    return widget<QLineEdit>(GetDlgItem(window, id));
  }
  // As a user types: into whatever has the focus.
  static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "the focus is lost";
    QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
  }
  static void type(const char* text) {
    for (const char* c = text; *c; ++c) press(*c);
  }
};

TEST_F(Keyboard, TabInAFieldKeepsTheFocusThereAndALabelNeverTakesIt) {
  const HWND ants = frame().antParameterWindow->HWindow;
  QLineEdit* turn = field(ants, 103);
  QTest::mouseClick(turn, Qt::LeftButton);
  ASSERT_EQ(QApplication::focusWidget(), turn);
  press(Qt::Key_Tab);
  press(Qt::Key_Tab, Qt::ShiftModifier);
  press(Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), turn);
  for (QLabel* label : widget<QMdiSubWindow>(ants)->widget()->findChildren<QLabel*>()) {
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), turn) << label->text().toStdString();
  }
  press(Qt::Key_End);
  type("5");
  EXPECT_EQ(shelltest::itemText(ants, 103), "305");
}

TEST_F(Keyboard, AWindowActivatedFromTheKeyboardGivesTheFocusToOneOfItsControlsNotALabel) {
  QMdiArea* area = qobject_cast<QMdiArea*>(main().centralWidget());
  for (int i = 0; i < 4; ++i) {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &main(),
                    Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    QMdiSubWindow* active = area->activeSubWindow();
    ASSERT_NE(active, nullptr);
    SCOPED_TRACE(active->windowTitle().toStdString());
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_TRUE(focus == active || active->isAncestorOf(focus));
    EXPECT_EQ(qobject_cast<QLabel*>(focus), nullptr);
  }
}

TEST_F(Keyboard, EnterInAFieldPressesTheWindowsButton) {
  const HWND ants = frame().antParameterWindow->HWindow;
  QTest::mouseClick(field(ants, 103), Qt::LeftButton);
  press(Qt::Key_A, Qt::ControlModifier);
  type("45");
  press(Qt::Key_Return);
  EXPECT_DOUBLE_EQ(maxDirectionChange, 45 * 2.0 * 3.141592653589793 / 360.0);
  EXPECT_DOUBLE_EQ(walkWidth, 0.012);  // all fields transferred, as the button does

  const HWND colony = frame().colonyParameterWindow->HWindow;
  QTest::mouseClick(field(colony, 101), Qt::LeftButton);
  press(Qt::Key_A, Qt::ControlModifier);
  type("7");
  press(Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(numberOfAnts, 7);
}

TEST_F(Keyboard, AfterKeyboardActivationTheFocusedButtonShowsItsFocusFrame) {
  press(Qt::Key_F, Qt::AltModifier);  // "&Fenster"
  ASSERT_TRUE(
      QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, patience));
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr);
  QTest::keyClick(menu, Qt::Key_1);  // "&1 Steuerung"
  auto* start = widget<QPushButton>(GetDlgItem(control(), 101));
  QMdiArea* area = qobject_cast<QMdiArea*>(main().centralWidget());
  ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow()->windowTitle() == "Steuerung"; },
                              patience));
  // As the menu closes the frame is the active window again (the window
  // system's doing; the offscreen platform leaves no window active).
  QApplication::setActiveWindow(&main());
  ASSERT_EQ(QApplication::focusWidget(), start);
  QStyleOptionButton shown;
  shown.initFrom(start);
  EXPECT_TRUE(shown.state & QStyle::State_HasFocus);
  EXPECT_TRUE(shown.state & QStyle::State_KeyboardFocusChange);
  // The focus frame is what tells it: without it the button looks otherwise.
  const QImage framed = start->grab().toImage();
  main().setAttribute(Qt::WA_KeyboardFocusChange, false);
  EXPECT_NE(start->grab().toImage(), framed);
}

TEST(DesktopProgram, ClosingTheFrameDuringARunEndsTheLoopStopped) {
  ParameterGuard parameters;
  DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
  QTimer::singleShot(0, [&] { formix.start(); });
  QTimer::singleShot(300, [&] {
    EXPECT_EQ(formix.runState(), running);
    widget<QMainWindow>(formix.frameWindow())->close();
  });
  EXPECT_EQ(formix.Run(), 0);
  EXPECT_EQ(formix.runState(), 3);
  EXPECT_EQ(TheAntColony, nullptr);
}

}  // namespace
