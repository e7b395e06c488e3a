// The program from the keyboard: the focus never gets lost, static texts never
// take it, Enter applies a form, and the focus shows once keys are used.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>

#include "shell/tests/qt/desktop_fixture.h"

namespace {

using namespace desktoptest;

// The program used from the keyboard, its frame the active window.
struct Keyboard : Desktop {
  Keyboard() {
    main().activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main(), patience));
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

}  // namespace
