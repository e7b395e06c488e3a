#include "shell/fatalbox.h"

#include <string>

#include "platform/crt/fatal.h"
#include "platform/owl/module.h"
#include "platform/owl/window.h"
#include "platform/user/user.h"
#include "shell/framehost.h"

namespace {

std::string fileName = "formix";

// The box waits in a loop of its own: the run timer must not tick on into a
// state that a failed check has just found broken.
void haltRunTimer() {
  const TApplication* application = GetApplicationObject();
  if (application && application->MainWindow && application->MainWindow->HWindow)
    KillTimer(application->MainWindow->HWindow, DSFrameHost::timerId);
}

void showFatalMessage(const char* message) {
  haltRunTimer();
  MessageBox(nullptr, message, fileName.c_str(), MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL);
}

}  // namespace

void installFatalMessageBox(const char* programPath) {
  const std::string path = programPath ? programPath : "";
  const std::size_t slash = path.find_last_of('/');
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!last.empty()) fileName = last;
  crt::setFatalPresenter(&showFatalMessage);
}

const char* programFileName() { return fileName.c_str(); }
