// The program's entry and its fatal-failure box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/crt/fatal.h"
#include "platform/user/headless.h"
#include "platform/user/user.h"
#include "shell/dsformix.h"
#include "shell/fatalbox.h"
#include "testing/program_run.h"

namespace {

TEST(FatalMessageBoxDeathTest, ShowsTheFailureSystemModalWithTheStopIconAndTheFileName) {
  EXPECT_EXIT(
      {
        user::SetMessageBoxHandler([](const user::MessageBoxCall& call) {
          std::fprintf(stderr, "box '%s' style %#x: %s", call.caption.c_str(), call.style,
                       call.text.c_str());
          return IDOK;
        });
        installFatalMessageBox("/opt/bin/formix");
        crt::failPrecondition("TheAntColony", "SIM", 183);
      },
      testing::ExitedWithCode(3),
      "box 'formix' style 0x1010: Precondition violated: TheAntColony, file SIM, line 183");
}

TEST(FatalMessageBoxDeathTest, TheRunStopsTickingWhileTheBoxIsOpen) {
  EXPECT_EXIT(
      {
        DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
        formix.InitInstance();
        formix.start();
        std::fprintf(stderr, "armed %d\n", user::ActiveTimerCount());
        user::SetMessageBoxHandler([](const user::MessageBoxCall&) {
          std::fprintf(stderr, "armed during the box %d\n", user::ActiveTimerCount());
          return IDOK;
        });
        installFatalMessageBox("formix");
        crt::failAssertion("0", "SIM", 79);
      },
      testing::ExitedWithCode(3),
      "armed 1\nAssertion failed: 0, file SIM, line 79\narmed during the box 0\n");
}

// The program started without any of the variables that name a display.
test_support::ProgramRun runWithoutADisplay(const std::vector<std::string>& environment = {}) {
  test_support::RunConditions noDisplay;
  noDisplay.unsetVariables = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  return test_support::runProgram(FORMIX_PATH, {}, environment, "", noDisplay);
}

TEST(FormixEntry, WithoutADisplayItSaysSoInOneLineAndFails) {
  const auto run = runWithoutADisplay();
  EXPECT_NE(run.exitCode, 0);
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
  EXPECT_NE(run.errors.find("formix-run --frames"), std::string::npos) << run.errors;
}

// A display number that no X server here listens on.
std::string unusedDisplay() {
  for (int n = 4711;; ++n)
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
        !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
      return ":" + std::to_string(n);
}

TEST(FormixEntry, ADisplayThatCannotBeOpenedIsSaidInOneLineWithTheSameHint) {
  const std::string display = unusedDisplay();
  const struct {
    std::string setting;
    std::string named;
  } cases[] = {{"DISPLAY=" + display, "DISPLAY=" + display},
               {"QT_QPA_PLATFORM=bogus", "QT_QPA_PLATFORM=bogus"},
               {"QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=xcb"},
               {"DISPLAY=" + display + "\nx", "DISPLAY=" + display + "\\x0ax"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    const auto run = runWithoutADisplay({c.setting});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "formix: the display cannot be opened (" + c.named +
                              "): run formix-run --frames DIR to see the colony without one\n");
  }
}

}  // namespace
