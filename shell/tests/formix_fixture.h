// The whole desktop program on headless windows: a DSFormix with its frame and
// four children, timers on the manual clock, message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "shell/antparameterwindow.h"
#include "shell/colonyparameterwindow.h"
#include "shell/controlwindow.h"
#include "shell/dsformix.h"
#include "shell/mdiframe.h"
#include "testing/model/parameter_guard.h"
#include "testing/pictures/all_white.h"
#include "views/colonywindow.h"

namespace shelltest {

inline std::string itemText(HWND window, int id) {
  char text[128] = {};
  GetDlgItemText(window, id, text, sizeof text);
  return text;
}

inline void press(HWND window, int id) { SendMessage(GetDlgItem(window, id), BM_CLICK, 0, 0); }

struct FormixTest : testing::Test {
  test_support::ParameterGuard parameters;
  std::vector<user::MessageBoxCall> boxes;
  DSFormix formix{nullptr, nullptr, "", SW_SHOWNORMAL};

  FormixTest() {
    user::SetMessageBoxHandler([this](const user::MessageBoxCall& call) {
      boxes.push_back(call);
      return IDOK;
    });
    formix.InitInstance();
    user::RunPending();
  }
  ~FormixTest() override {
    user::SetModalDialogHandler(nullptr);
    user::SetTimerLimit(32);
  }

  [[nodiscard]] TDSMDIFrame& frame() const { return *static_cast<TDSMDIFrame*>(formix.MainWindow); }
  [[nodiscard]] HWND frameWindow() const { return formix.MainWindow->HWindow; }
  [[nodiscard]] HWND control() const { return frame().controlWindow->HWindow; }
  [[nodiscard]] HWND colony() const { return frame().colonyWindow->HWindow; }
  [[nodiscard]] HWND antParameters() const { return frame().antParameterWindow->HWindow; }
  [[nodiscard]] HWND colonyParameters() const { return frame().colonyParameterWindow->HWindow; }

  void command(int id) const { SendMessage(frameWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  [[nodiscard]] std::string timeLine() const { return itemText(control(), 105); }
  // n periods of the run timer pass; answers the timer messages delivered.
  int periods(int n) const {
    int delivered = 0;
    for (int i = 0; i < n; ++i)
      delivered += user::AdvanceClock(static_cast<WORD>(formix.clockPeriodMs()));
    return delivered;
  }
  // Every pixel of the colony window is white.
  [[nodiscard]] bool colonyIsWhite() const { return test_support::isAllWhite(colony()); }
};

}  // namespace shelltest
