/*
 * Shows six numbers that steer the ants and stores them back on request. SetupWindow creates the
 * controls and fillFields writes the present values into them in units for reading; Transfer runs
 * on the command transferId and turns the entries back with the inverse factors. A factor changed
 * in one of the two must change in the other.
 */
#include "shell/antparameterwindow.h"

#include <array>

#include "antmodel/dsant.h"
#include "kernel/dspoint.h"
#include "shell/parameterfields.h"

namespace {

// Both directions address a field by its id, so the order of the table below does not matter to
// them.
constexpr int badSmellId = 101;
constexpr int goodSmellId = 102;
constexpr int maxTurnId = 103;
constexpr int walkWidthId = 104;
constexpr int turnChanceId = 105;
constexpr int searchId = 106;

constexpr std::array<ParameterField, 6> fields{{
    {"Geruch schlechtes Futter", badSmellId},
    {"Geruch gutes Futter", goodSmellId},
    {"Max. Richtungswechsel", maxTurnId},
    {"Laufbreite", walkWidthId},
    {"Richtungswechsel", turnChanceId},
    {"Suchintensität", searchId},
}};

}  // namespace

TDSAntParameterWindow::TDSAntParameterWindow(TWindow* parent) : TWindow(parent, "Parameter") {
  Attr.X = 80;
  Attr.Y = 80;
  Attr.W = width;
  Attr.H = height;
  // The command id decides, whether the button or anything else sent it.
  RespondToChild(transferId, &TDSAntParameterWindow::Transfer);
  RespondToCommand(transferId, &TDSAntParameterWindow::Transfer);
  RespondTo(WM_GETMINMAXINFO, &TDSAntParameterWindow::WMGetMinMaxInfo);
}

void TDSAntParameterWindow::SetupWindow() {
  const ParameterLayout layout = layoutOf(HWindow);
  TWindow::SetupWindow();
  // DefWindowProc drops SC_CLOSE while this item is grey.
  EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  createParameterControls(HWindow, layout, fields, transferId);
  describeParameters(HWindow, "der Ameisen", fields);
  fillFields();
}

// The products and quotients in the order written: degrees are radians / 2 / pi * 360.
void TDSAntParameterWindow::fillFields() {
  showValue(HWindow, goodSmellId, goodFoodSmell * 1000.0);
  showValue(HWindow, badSmellId, badFoodSmell * 1000.0);
  // A quarter turn, pi / 2, is shown as 90.
  showValue(HWindow, maxTurnId, maxDirectionChange / 2.0 / pi * 360.0);
  showValue(HWindow, walkWidthId, walkWidth * 1000.0);
  showValue(HWindow, turnChanceId, directionChange * 100.0);
  showValue(HWindow, searchId, searchIntensity * 100.0);
}

// Read in the order of filling; nothing is checked and nothing else happens.
void TDSAntParameterWindow::Transfer(TMessage&) {
  // An entry of 50 is stored as 0.05.
  goodFoodSmell = unsignedEntry(HWindow, goodSmellId) / 1000.0;
  badFoodSmell = unsignedEntry(HWindow, badSmellId) / 1000.0;
  // An entry of 90 becomes 90 * 2 * pi / 360 = pi / 2 again.
  maxDirectionChange = unsignedEntry(HWindow, maxTurnId) * 2.0 * pi / 360.0;
  walkWidth = unsignedEntry(HWindow, walkWidthId) / 1000.0;
  directionChange = unsignedEntry(HWindow, turnChanceId) / 100.0;
  searchIntensity = unsignedEntry(HWindow, searchId) / 100.0;
}

// The size the window opens with is also its smallest.
void TDSAntParameterWindow::WMGetMinMaxInfo(TMessage& message) {
  SetMinTrackSize(message, width, height);
}
