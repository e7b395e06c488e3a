// The program on a real X server under a window manager (Xvfb and openbox,
// started and stopped here): where the frame lands on the screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/user/qt/conversions.h"
#include "platform/user/qt/desktop.h"
#include "platform/user/qt/widgets.h"
#include "shell/tests/formix_fixture.h"
#include "testing/program_run.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

pid_t spawn(const std::vector<std::string>& command, const posix_spawn_file_actions_t* files) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], files, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

void stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

// What a program on the PATH writes on its standard output.
std::string output(const std::string& program, const std::vector<std::string>& arguments) {
  return test_support::runProgram(program, arguments, {}).output;
}

// Xvfb on a display number of its own choosing, openbox on it, and the Qt
// desktop on that display.
class ScreenWithWindowManager : public testing::Environment {
 public:
  void SetUp() override {
    startServer();
    ASSERT_GT(server_, 0) << "Xvfb did not start";
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    // This display has no session bus: without this libdbus would try to launch
    // one through the X server (and keeps what it allocated for it).
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    windowManager_ = spawn({"openbox"}, &quiet);
    posix_spawn_file_actions_destroy(&quiet);
    ASSERT_GT(windowManager_, 0) << "openbox did not start";
    // A window manager announces itself on the root window.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") ==
           std::string::npos) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "openbox did not come up";
      std::this_thread::sleep_for(50ms);
    }
    static int argc = 1;
    static char name[] = "formix_screen_tests";
    static char* argv[] = {name, nullptr};
    desktop_ = std::make_unique<user::qt::Desktop>(argc, argv);
  }

  void TearDown() override {
    desktop_.reset();
    stop(windowManager_);
    stop(server_);
  }

 private:
  // Xvfb writes the number of the display it took to the descriptor named.
  void startServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ready[1], 3);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    server_ = spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                    &files);
    posix_spawn_file_actions_destroy(&files);
    close(ready[1]);
    std::string number;
    char c;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) {
      stop(server_);
      return;
    }
    display_ = ":" + number;
  }

  pid_t server_ = -1;
  pid_t windowManager_ = -1;
  std::string display_;
  std::unique_ptr<user::qt::Desktop> desktop_;
};

[[maybe_unused]] testing::Environment* const screen =
    testing::AddGlobalTestEnvironment(new ScreenWithWindowManager);

// Left, right, top and bottom of the window manager's frame, as it tells them.
std::optional<std::array<int, 4>> frameExtents(WId window) {
  std::istringstream told(output("xprop", {"-id", std::to_string(window), "_NET_FRAME_EXTENTS"}));
  std::string line;
  std::getline(told, line);
  const std::size_t equals = line.find('=');
  if (equals == std::string::npos) return std::nullopt;
  std::array<int, 4> extents{};
  char comma;
  std::istringstream numbers(line.substr(equals + 1));
  numbers >> extents[0] >> comma >> extents[1] >> comma >> extents[2] >> comma >> extents[3];
  return numbers ? std::optional(extents) : std::nullopt;
}

// Where xwininfo finds the window's client area on the screen.
QPoint absolutePosition(WId window) {
  std::istringstream info(output("xwininfo", {"-id", std::to_string(window)}));
  QPoint at(-1, -1);
  for (std::string line; std::getline(info, line);) {
    if (line.find("Absolute upper-left X:") != std::string::npos)
      at.setX(std::atoi(line.substr(line.find(':') + 1).c_str()));
    if (line.find("Absolute upper-left Y:") != std::string::npos)
      at.setY(std::atoi(line.substr(line.find(':') + 1).c_str()));
  }
  return at;
}

TEST(OnScreen, TheFramesCaptionIsOnTheScreenAndItsOuterRectangleIsItsPlacement) {
  test_support::ParameterGuard parameters;
  DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
  formix.InitInstance();
  auto* frame = qobject_cast<QMainWindow*>(user::qt::WidgetOf(formix.frameWindow()));
  ASSERT_NE(frame, nullptr);
  const QRect placement(0, 0, 800, 600);
  // Framed by the window manager, then fitted again.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return frame->geometry() != frame->frameGeometry() && frame->frameGeometry() == placement;
      },
      10000))
      << "frame " << frame->frameGeometry().y() << ", client " << frame->geometry().y();
  RECT r;
  GetWindowRect(formix.frameWindow(), &r);
  EXPECT_EQ(user::qt::toQRect(gdi::toRect(r)), placement);

  // As the X server and the window manager see it.
  const auto extents = frameExtents(frame->winId());
  ASSERT_TRUE(extents.has_value());
  const auto [left, right, top, bottom] = *extents;
  EXPECT_GT(top, 0);  // the caption bar
  const QPoint client = absolutePosition(frame->winId());
  EXPECT_EQ(client, QPoint(left, top));  // so the decoration starts at the screen's corner
  EXPECT_EQ(frame->width() + left + right, placement.width());
  EXPECT_EQ(frame->height() + top + bottom, placement.height());
}

}  // namespace
