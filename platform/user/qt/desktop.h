#pragma once
// Shows the windows of the window stand-in as Qt widgets. A program that wants
// a desktop makes one Desktop before its first window and keeps it to the end;
// without one everything stays headless.
//
//   std::string why;
//   if (!user::qt::CanShowWindows(&why)) { fprintf(stderr, "%s\n", why.c_str()); ... }
//   user::qt::Desktop desktop(argc, argv);
//   ... TApplication::Run() now runs Qt's event loop.

#include <memory>
#include <string>

class QApplication;

namespace user::qt {

class WidgetPresentation;

// Whether Qt can open windows here: a display (DISPLAY, WAYLAND_DISPLAY) or a
// platform named in QT_QPA_PLATFORM; otherwise says why not in one line.
[[nodiscard]] bool CanShowWindows(std::string* why);

class Desktop {
 public:
  // Makes the QApplication unless one exists, and installs the presentation.
  Desktop(int& argc, char** argv);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

 private:
  std::unique_ptr<QApplication> application_;
  std::unique_ptr<WidgetPresentation> presentation_;
};

}  // namespace user::qt
