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
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (output("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") ==
           std::string::npos) {
      ASSERT_EQ(waitpid(windowManager_, nullptr, WNOHANG), 0) << "openbox ended";
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "openbox did not come up";
      std::this_thread::sleep_for(50ms);
    }
    // openbox announces itself before its event loop runs, and an event that
    // reaches it in between can lie unread until another one comes: a frame
    // mapped then stays unframed. A desktop switch it answers from its loop,
    // asked until it does, shows the loop runs with nothing left unread.
    for (const char* desktop : {"1", "0"})
      ASSERT_TRUE(switchDesktop(desktop)) << "openbox does not answer";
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
  // Xvfb writes the number of the display it took to the descriptor named: a
  // number no other server holds, whatever else runs on the machine. The screen
  // holds the frame at a scale of 3.
  void startServer() {
    int ready[2];
    if (pipe(ready) != 0) return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ready[1], 3);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    // -noreset: the server resets when its last client leaves (each xprop
    // before openbox connects), dropping whoever connects meanwhile.
    server_ = spawn(
        {"Xvfb", "-displayfd", "3", "-screen", "0", "2560x1920x24", "-nolisten", "tcp", "-noreset"},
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

  // Asks openbox to show `desktop` until it tells that it does, asking anew
  // each second as an answer may wait for another event.
  static bool switchDesktop(const std::string& desktop) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < deadline) {
      output("xdotool", {"set_desktop", desktop});
      for (int i = 0; i < 20; ++i) {
        if (output("xprop", {"-root", "_NET_CURRENT_DESKTOP"}).find("= " + desktop + "\n") !=
            std::string::npos)
          return true;
        std::this_thread::sleep_for(50ms);
      }
    }
    return false;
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

// Where xwininfo finds the window's client area on the screen, in device pixels.
QRect clientOnScreen(WId window) {
  std::istringstream info(output("xwininfo", {"-id", std::to_string(window)}));
  int x = -1, y = -1, width = 0, height = 0;
  auto value = [](const std::string& line) {
    return std::atoi(line.substr(line.find(':') + 1).c_str());
  };
  for (std::string line; std::getline(info, line);) {
    if (line.find("Absolute upper-left X:") != std::string::npos) x = value(line);
    if (line.find("Absolute upper-left Y:") != std::string::npos) y = value(line);
    if (line.find("  Width:") != std::string::npos) width = value(line);
    if (line.find("  Height:") != std::string::npos) height = value(line);
  }
  return QRect(x, y, width, height);
}

// The window's outer rectangle, decoration included, as the X server and the
// window manager see it: device pixels. Empty until the window is framed.
QRect outerOnScreen(WId window) {
  const auto extents = frameExtents(window);
  if (!extents) return QRect();
  const auto [left, right, top, bottom] = *extents;
  return clientOnScreen(window).marginsAdded(QMargins(left, top, right, bottom));
}

// The screen's scale, as the test was started with it (one process per scale).
double scaleAsked() {
  for (const char* setting : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"})
    if (const char* value = std::getenv(setting)) return std::atof(value);
  return 1.0;
}

// Logical pixels scaled; the test's placements are multiples of 4, whole at
// every scale in steps of 0.25.
QRect inDevicePixels(const QRect& logical, double scale) {
  auto scaled = [scale](int v) { return static_cast<int>(v * scale); };
  return QRect(scaled(logical.x()), scaled(logical.y()), scaled(logical.width()),
               scaled(logical.height()));
}

RECT placementOf(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

bool operator==(const RECT& a, const QRect& b) {
  return a.left == b.left() && a.top == b.top() && a.right - a.left == b.width() &&
         a.bottom - a.top == b.height();
}

struct OnScreen : testing::Test {
  test_support::ParameterGuard parameters;
  DSFormix formix{nullptr, nullptr, "", SW_SHOWNORMAL};
  QMainWindow* frame = nullptr;

  OnScreen() {
    formix.InitInstance();
    frame = qobject_cast<QMainWindow*>(user::qt::WidgetOf(formix.frameWindow()));
  }
  // Waits until the window manager shows the frame's outer rectangle at `device`.
  [[nodiscard]] bool outerBecomes(const QRect& device) const {
    return QTest::qWaitFor([&] { return outerOnScreen(frame->winId()) == device; }, 30000);
  }
};

TEST_F(OnScreen, TheFramesOuterRectangleIsItsPlacementInWholeDevicePixels) {
  ASSERT_NE(frame, nullptr);
  const double scale = scaleAsked();
  EXPECT_DOUBLE_EQ(frame->devicePixelRatio(), scale);
  const QRect placement(0, 0, 800, 600);
  EXPECT_TRUE(outerBecomes(inDevicePixels(placement, scale)));
  const auto [left, right, top, bottom] =
      frameExtents(frame->winId()).value_or(std::array<int, 4>{});
  EXPECT_GT(top, 0);  // the caption bar, on the screen
  EXPECT_EQ(clientOnScreen(frame->winId()).topLeft(), QPoint(left, top));
  EXPECT_TRUE(placementOf(formix.frameWindow()) == placement);

  // Placed anew by the program: the window manager keeps the decoration.
  const QRect moved(12, 20, 700, 500);
  MoveWindow(formix.frameWindow(), moved.x(), moved.y(), moved.width(), moved.height(), TRUE);
  EXPECT_TRUE(outerBecomes(inDevicePixels(moved, scale)));
  EXPECT_TRUE(QTest::qWaitFor([&] { return placementOf(formix.frameWindow()) == moved; }, 30000));

  // Qt tells the window manager its size hints anew, sizes in steps of its
  // scale among them, whenever the frame's minimum size changes: the frame
  // stays where it is, sized in single device pixels.
  frame->setMinimumSize(100, 100);
  const std::string minimum = "minimum size: " + std::to_string(static_cast<int>(100 * scale));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        const std::string hints =
            output("xprop", {"-id", std::to_string(frame->winId()), "WM_NORMAL_HINTS"});
        return hints.find(minimum) != std::string::npos &&
               hints.find("resize increment") == std::string::npos &&
               outerOnScreen(frame->winId()) == inDevicePixels(moved, scale);
      },
      30000));
  EXPECT_TRUE(placementOf(formix.frameWindow()) == moved);
}

}  // namespace
