#include "user/qt/desktop.h"

#include <QApplication>
#include <cstdlib>

#include "user/qt/widgetpresentation.h"

namespace user::qt {

bool CanShowWindows(std::string* why) {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  if (why)
    *why = "no display available (neither DISPLAY nor WAYLAND_DISPLAY is set): run "
           "formix-run --frames DIR to see the colony without one";
  return false;
}

Desktop::Desktop(int& argc, char** argv) {
  if (!QApplication::instance()) application_ = std::make_unique<QApplication>(argc, argv);
  // The program ends when it posts the quit message, not when Qt sees no window.
  QApplication::setQuitOnLastWindowClosed(false);
  presentation_ = std::make_unique<WidgetPresentation>();
  InstallPresentation(presentation_.get());
}

Desktop::~Desktop() {
  if (CurrentPresentation() == presentation_.get()) InstallPresentation(nullptr);
  // Widgets of windows destroyed last are still waiting to be deleted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace user::qt
