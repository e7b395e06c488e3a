#include "platform/owl/module.h"

#include <cstdint>
#include <ostream>
#include <utility>

#include "platform/owl/dialog.h"
#include "platform/owl/window.h"
#include "platform/user/headless.h"
#include "platform/user/window.h"

namespace {
TApplication* application = nullptr;
}  // namespace

TApplication* GetApplicationObject() { return application; }

TModule::TModule(const char* name, HINSTANCE instance, const char* commandLine)
    : Name(name ? name : ""), hInstance(instance), lpCmdLine(commandLine ? commandLine : "") {}

classlib::HashValue TModule::hash() const { return classlib::identityHash(*this); }

void TModule::print(std::ostream& stream) const { stream << className() << ' ' << Name; }

TWindow* TModule::MakeWindow(TWindow* window) {
  if (!window) return nullptr;
  if (!window->Create()) {
    delete window;
    return nullptr;
  }
  return window;
}

int TModule::ExecDialog(TDialog* dialog) {
  if (!dialog) return -1;
  const int result = dialog->Execute();
  delete dialog;
  return result;
}

TApplication::TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
                           const char* commandLine, int cmdShow)
    : TModule(name, instance, commandLine), hPrevInstance(prevInstance), nCmdShow(cmdShow) {
  application = this;
}

TApplication::~TApplication() {
  // Not the main window any more: its destruction does not ask to quit.
  delete std::exchange(MainWindow, nullptr);
  // A quit asked for and never run (a main window that failed) ends with it.
  user::ClearQuitRequest();
  if (application == this) application = nullptr;
}

void TApplication::InitMainWindow() { MainWindow = new TWindow(nullptr, Name.c_str(), this); }

void TApplication::InitInstance() {
  InitMainWindow();
  MainWindow = MakeWindow(MainWindow);
  if (MainWindow)
    MainWindow->Show(nCmdShow);
  else
    Status = EM_INVALIDMAINWINDOW;
}

void TApplication::MessageLoop() {
  if (user::Presentation* gui = user::CurrentPresentation()) {
    gui->runLoop();
  } else {
    // Headless: run what a loop would, timers on the manual clock, until the
    // quit message or until nothing else can happen.
    while (!user::QuitRequested()) {
      user::RunPending();
      if (user::QuitRequested() || !user::AdvanceToNextTimer()) break;
    }
  }
  user::ClearQuitRequest();
}

int TApplication::Run() {
  if (!hPrevInstance) InitApplication();
  if (Status == 0) InitInstance();
  if (Status == 0) MessageLoop();
  return Status;
}

BOOL TApplication::CanClose() { return MainWindow ? MainWindow->CanClose() : TRUE; }
