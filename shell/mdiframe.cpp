#include "shell/mdiframe.h"

#include "shell/antparameterwindow.h"
#include "shell/colonyparameterwindow.h"
#include "shell/controlwindow.h"
#include "shell/dsformix.h"
#include "shell/resources.h"
#include "views/colonywindow.h"

namespace {

// The window creation deletes an object whose window it cannot make: the
// field then holds null rather than a dangling reference.
template <class W>
W* made(TModule& module, W* window) {
  return static_cast<W*>(module.MakeWindow(window));
}

}  // namespace

TDSMDIFrame::TDSMDIFrame(const char* title, const char* menuName) : TMDIFrame(title, menuName) {
  ChildMenuPos = 1;  // "&Fenster" lists the children
  RespondTo(WM_TIMER, &TDSMDIFrame::WMTimer);
  RespondToCommand(cmStart, &TDSMDIFrame::CMStart);
  RespondToCommand(cmPause, &TDSMDIFrame::CMPause);
  RespondToCommand(cmStop, &TDSMDIFrame::CMStop);
}

void TDSMDIFrame::GetWindowClass(WNDCLASS& windowClass) {
  TMDIFrame::GetWindowClass(windowClass);
  windowClass.hIcon = LoadIcon(GetModule()->hInstance, antIconName);
}

void TDSMDIFrame::SetupWindow() {
  TMDIFrame::SetupWindow();
  controlWindow = new TDSControlWindow(this);
  antParameterWindow = new TDSAntParameterWindow(this);
  colonyParameterWindow = new TDSColonyParameterWindow(this);
  colonyWindow = new TDSColonyWindow(this);
  DSFormix& formix = TheFormix();
  colonyWindow->stopRun = [&formix] { formix.stop(); };
  // Made in this order, the colony window ends up in front.
  controlWindow = made(formix, controlWindow);
  antParameterWindow = made(formix, antParameterWindow);
  colonyParameterWindow = made(formix, colonyParameterWindow);
  colonyWindow = made(formix, colonyWindow);
}

void TDSMDIFrame::WMTimer(TMessage&) { TheFormix().tick(); }
void TDSMDIFrame::CMStart(TMessage&) { TheFormix().start(); }
void TDSMDIFrame::CMPause(TMessage&) { TheFormix().pause(); }
void TDSMDIFrame::CMStop(TMessage&) { TheFormix().stop(); }
