// TDSMDIFrame: the main window "Vazuzo ro Redi". Its set-up makes the four
// children; it turns the run timer's messages and the "&Animation" commands
// into calls of the application's run control.
#pragma once

#include "platform/owl/mdi.h"

class TDSControlWindow;
class TDSAntParameterWindow;
class TDSColonyParameterWindow;
class TDSColonyWindow;

class TDSMDIFrame : public TMDIFrame {
 public:
  static constexpr int cmStart = 201;
  static constexpr int cmPause = 202;
  static constexpr int cmStop = 203;

  TDSMDIFrame(const char* title, const char* menuName);

  [[nodiscard]] const char* className() const override { return "TDSMDIFrame"; }
  [[nodiscard]] const char* GetClassName() override { return "TDSMDIFrame"; }
  void GetWindowClass(WNDCLASS& windowClass) override;
  void SetupWindow() override;

  // Set at set-up; the windows belong to the window tree and die with the frame.
  TDSControlWindow* controlWindow = nullptr;
  TDSAntParameterWindow* antParameterWindow = nullptr;
  TDSColonyParameterWindow* colonyParameterWindow = nullptr;
  TDSColonyWindow* colonyWindow = nullptr;

 private:
  void WMTimer(TMessage& message);
  void CMStart(TMessage& message);
  void CMPause(TMessage& message);
  void CMStop(TMessage& message);
};
