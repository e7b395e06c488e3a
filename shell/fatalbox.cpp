#include "shell/fatalbox.h"

#include <string>

#include "crt/fatal.h"
#include "user/user.h"

namespace {

std::string fileName = "formix";

void showFatalMessage(const char* message) {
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
