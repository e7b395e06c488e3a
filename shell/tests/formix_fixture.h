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
#include "views/colonywindow.h"

namespace shelltest {

// The model's ten parameters as they were, restored after each test.
class ParameterGuard {
 public:
  ~ParameterGuard() {
    badFoodSmell = badSmell_;
    goodFoodSmell = goodSmell_;
    maxDirectionChange = maxTurn_;
    walkWidth = walkWidth_;
    directionChange = turnChance_;
    searchIntensity = search_;
    numberOfAnts = ants_;
    antStartDelay = delay_;
    numberOfGoodFood = good_;
    numberOfBadFood = bad_;
  }

 private:
  double badSmell_ = badFoodSmell, goodSmell_ = goodFoodSmell, maxTurn_ = maxDirectionChange;
  double walkWidth_ = walkWidth, turnChance_ = directionChange, search_ = searchIntensity;
  std::int16_t ants_ = numberOfAnts;
  double delay_ = antStartDelay;
  std::int16_t good_ = numberOfGoodFood, bad_ = numberOfBadFood;
};

inline std::string itemText(HWND window, int id) {
  char text[128] = {};
  GetDlgItemText(window, id, text, sizeof text);
  return text;
}

inline void press(HWND window, int id) { SendMessage(GetDlgItem(window, id), BM_CLICK, 0, 0); }

struct FormixTest : testing::Test {
  ParameterGuard parameters;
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
  [[nodiscard]] bool colonyIsWhite() const {
    const QImage& image = user::ClientSurface(colony());
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return false;
    return true;
  }
};

}  // namespace shelltest
