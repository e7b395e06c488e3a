// formix: the ant colony on the desktop. The command line is not interpreted;
// the exit code is the run state at the end (3, stopped, when the frame closes).
#include <cstdio>
#include <cstdlib>

#include "shell/dsformix.h"
#include "shell/fatalbox.h"
#ifdef FORMIX_QT_PRESENTATION
#include "owl/qt/presentation.h"
#endif

namespace {

// Qt needs somewhere to show the windows: a display, or a platform chosen outright.
bool displayAvailable() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

bool installPresentation([[maybe_unused]] int& argc, [[maybe_unused]] char** argv) {
#ifdef FORMIX_QT_PRESENTATION
  owl::qt::Install(argc, argv);
  return true;
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  installFatalMessageBox(argc > 0 ? argv[0] : nullptr);
  const char* name = programFileName();
  if (!displayAvailable()) {
    std::fprintf(stderr,
                 "%s: no display (DISPLAY and WAYLAND_DISPLAY are unset); "
                 "to run the colony without one use formix-run --frames DIR\n",
                 name);
    return 1;
  }
  if (!installPresentation(argc, argv)) {
    std::fprintf(stderr, "%s: built without its Qt presentation, it cannot show windows\n", name);
    return 1;
  }
  // The command line is not interpreted.
  DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
  if (formix.Run() == EM_INVALIDMAINWINDOW)
    std::fprintf(stderr, "%s: the main window could not be created\n", name);
  return formix.runState();
}
