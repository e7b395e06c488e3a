// formix: the ant colony on the desktop. The command line is not interpreted
// (but for --version alone); the exit code is the run state at the end (3,
// stopped, when the frame closes).
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"
#include "platform/user/qt/desktop.h"
#include "shell/dsformix.h"
#include "shell/fatalbox.h"
#include "shell/runtime_folder.h"

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("formix") ? 0 : 1;
  installFatalMessageBox(argc > 0 ? argv[0] : nullptr);
  useOwnRuntimeFolderUnlessOneIsSet();
  std::string why;
  if (!user::qt::CanShowWindows(why)) {
    std::fprintf(stderr, "%s: %s\n", programFileName(), why.c_str());
    return 1;
  }
  // Made first, gone last: the windows live inside it.
  user::qt::Desktop desktop(argc, argv, [](const std::string& cannot) {
    std::fprintf(stderr, "%s: %s\n", programFileName(), cannot.c_str());
  });
  DSFormix formix(nullptr, nullptr, "", SW_SHOWNORMAL);
  // For unattended runs (scripts/screenshot): Start as soon as the loop runs.
  if (const char* autostart = std::getenv("FORMIX_AUTOSTART"); autostart && *autostart)
    QTimer::singleShot(0, [&formix] { formix.start(); });
  if (formix.Run() == EM_INVALIDMAINWINDOW)
    std::fprintf(stderr, "%s: the main window could not be created\n", programFileName());
  return formix.runState();
}
