#pragma once
// Shows the windows of the window stand-in as Qt widgets. A program that wants
// a desktop makes one Desktop before its first window and keeps it to the end;
// without one everything stays headless.
//
//   std::string why;
//   if (!user::qt::CanShowWindows(why)) { fprintf(stderr, "%s\n", why.c_str()); ... }
//   user::qt::Desktop desktop(argc, argv, [](const std::string& why) { ... });
//   ... TApplication::Run() now runs Qt's event loop.

#include <functional>
#include <memory>
#include <string>

class QApplication;

namespace user::qt {

class WidgetPresentation;

// Whether Qt can open windows here: a display (DISPLAY, WAYLAND_DISPLAY) or a
// platform named in QT_QPA_PLATFORM; otherwise says why not in one line.
[[nodiscard]] bool CanShowWindows(std::string& why);

// Told in one line why the display named cannot be opened.
using DisplayFailure = std::function<void(const std::string& why)>;

class Desktop {
 public:
  // Makes the QApplication unless one exists, and installs the presentation.
  // When Qt cannot open the display it is given (a DISPLAY naming no X server,
  // an unknown QT_QPA_PLATFORM), `failed` hears why instead of the toolkit's
  // own lines, and the process ends with exit code 1.
  Desktop(int& argc, char** argv, DisplayFailure failed = {});
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

 private:
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<WidgetPresentation> presentation_;
};

}  // namespace user::qt
