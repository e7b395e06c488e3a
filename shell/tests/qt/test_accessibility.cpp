// What assistive technology (a screen reader, over AT-SPI) is told of the
// windows: fields by their labels, windows by their captions and contents.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>

#include "shell/tests/qt/desktop_fixture.h"

namespace {

using namespace desktoptest;

// What assistive technology reads of a widget (over AT-SPI on the desktop).
QString accessible(QWidget* widget, QAccessible::Text text) {
  QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget);
  return object ? object->text(text) : QString();
}

TEST_F(Desktop, AssistiveTechnologyNamesEveryFieldByItsLabelAndEveryWindowByItsCaption) {
  const struct {
    HWND window;
    int field;
    const char* label;
  } fields[] = {{frame().antParameterWindow->HWindow, 101, "Geruch schlechtes Futter"},
                {frame().antParameterWindow->HWindow, 104, "Laufbreite"},
                {frame().antParameterWindow->HWindow, 106, "Suchintensität"},
                {frame().colonyParameterWindow->HWindow, 102, "Verzögerung"},
                {frame().colonyParameterWindow->HWindow, 103, "Anzahl schlechtes Futter"}};
  for (const auto& field : fields)
    EXPECT_EQ(
        accessible(widget<QLineEdit>(GetDlgItem(field.window, field.field)), QAccessible::Name),
        field.label);
  for (HWND child : {control(), frame().antParameterWindow->HWindow,
                     frame().colonyParameterWindow->HWindow, frame().colonyWindow->HWindow}) {
    auto* sub = widget<QMdiSubWindow>(child);
    EXPECT_EQ(accessible(sub, QAccessible::Name), sub->windowTitle());
  }
  // The two "Parameter" windows tell which parameters they hold.
  EXPECT_EQ(accessible(widget<QMdiSubWindow>(frame().antParameterWindow->HWindow),
                       QAccessible::Description),
            "Parameter der Ameisen: Geruch schlechtes Futter, Geruch gutes Futter, Max. "
            "Richtungswechsel, Laufbreite, Richtungswechsel, Suchintensität");
  EXPECT_EQ(accessible(widget<QMdiSubWindow>(frame().colonyParameterWindow->HWindow),
                       QAccessible::Description),
            "Parameter des Ameisenstaats: Verzögerung, Anzahl Ameisen, Anzahl gutes Futter, Anzahl "
            "schlechtes Futter");
  withPeriodDialog([](QDialog& dialog) {
    EXPECT_EQ(accessible(dialog.findChild<QLineEdit*>(), QAccessible::Name), "Takt in ms");
  });
}

}  // namespace
