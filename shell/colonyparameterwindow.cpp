#include "shell/colonyparameterwindow.h"

#include <array>

#include "antmodel/dsantcol.h"
#include "shell/parameterfields.h"

namespace {

constexpr int antsId = 101;
constexpr int delayId = 102;
constexpr int badFoodId = 103;
constexpr int goodFoodId = 104;

constexpr std::array<ParameterField, 4> fields{{
    {"Verzögerung", delayId},
    {"Anzahl Ameisen", antsId},
    {"Anzahl gutes Futter", goodFoodId},
    {"Anzahl schlechtes Futter", badFoodId},
}};

}  // namespace

TDSColonyParameterWindow::TDSColonyParameterWindow(TWindow* parent) : TWindow(parent, "Parameter") {
  Attr.X = 40;
  Attr.Y = 40;
  Attr.W = width;
  Attr.H = height;
  // The command id decides, whether the button or anything else sent it.
  RespondToChild(transferId, &TDSColonyParameterWindow::Transfer);
  RespondToCommand(transferId, &TDSColonyParameterWindow::Transfer);
  RespondTo(WM_GETMINMAXINFO, &TDSColonyParameterWindow::WMGetMinMaxInfo);
}

void TDSColonyParameterWindow::SetupWindow() {
  const ParameterLayout layout = layoutOf(HWindow);
  TWindow::SetupWindow();
  EnableMenuItem(GetSystemMenu(HWindow, FALSE), SC_CLOSE, MF_GRAYED);
  createParameterControls(HWindow, layout, fields, transferId);
  describeParameters(HWindow, "des Ameisenstaats", fields);
  fillFields();
}

void TDSColonyParameterWindow::fillFields() {
  showValue(HWindow, delayId, antStartDelay);
  showValue(HWindow, antsId, numberOfAnts);
  showValue(HWindow, goodFoodId, numberOfGoodFood);
  showValue(HWindow, badFoodId, numberOfBadFood);
}

// The delay is read unsigned like the ant parameters, the three counts signed.
void TDSColonyParameterWindow::Transfer(TMessage&) {
  antStartDelay = unsignedEntry(HWindow, delayId);
  numberOfAnts = signedEntry(HWindow, antsId);
  numberOfGoodFood = signedEntry(HWindow, goodFoodId);
  numberOfBadFood = signedEntry(HWindow, badFoodId);
}

void TDSColonyParameterWindow::WMGetMinMaxInfo(TMessage& message) {
  SetMinTrackSize(message, width, height);
}
