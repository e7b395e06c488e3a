#pragma once
// TModule and TApplication: the program's module, its start-up arguments, the
// main window hook, window creation, dialog execution and the message loop.
//
// Run() calls InitApplication (first instance only), InitInstance (which calls
// InitMainWindow, creates MainWindow with MakeWindow and shows it with the
// start-up show state) and MessageLoop, and answers Status. With a presentation
// installed (the Qt layer) the loop is Qt's; without one, MessageLoop runs the
// headless loop: posted messages, paints and timers on the manual clock, until
// the quit message or until nothing is left that could happen. Tests call
// InitInstance themselves and drive the windows with user/headless.h.

#include <string>

#include "platform/classlib/object.h"
#include "platform/user/user.h"

class TWindow;
class TDialog;

inline constexpr classlib::ClassType classTModule = 129;
inline constexpr classlib::ClassType classTApplication = 130;

// Status when the main window could not be created.
inline constexpr int EM_INVALIDMAINWINDOW = -1;

class TModule : public classlib::Object {
 public:
  TModule(const char* name, HINSTANCE instance, const char* commandLine);
  ~TModule() override = default;

  [[nodiscard]] classlib::ClassType isA() const override { return classTModule; }
  [[nodiscard]] const char* className() const override { return "TModule"; }
  [[nodiscard]] classlib::HashValue hash() const override;
  [[nodiscard]] bool equals(const classlib::Object& other) const override { return &other == this; }
  void print(std::ostream& stream) const override;

  // Creates the window of a window object; on failure deletes the object and
  // answers null.
  TWindow* MakeWindow(TWindow* window);
  // Runs a dialog modally, deletes it and answers its result (IDOK, IDCANCEL),
  // or -1 when it could not be shown.
  int ExecDialog(TDialog* dialog);

  std::string Name;
  HINSTANCE hInstance;
  std::string lpCmdLine;
  int Status = 0;
};

class TApplication : public TModule {
 public:
  TApplication(const char* name, HINSTANCE instance, HINSTANCE prevInstance,
               const char* commandLine, int cmdShow);
  // Deletes the main window object (and with it every window object below it).
  // This runs after a derived application is gone: one whose windows call it
  // back while they are destroyed deletes MainWindow in its own destructor.
  ~TApplication() override;

  [[nodiscard]] classlib::ClassType isA() const override { return classTApplication; }
  [[nodiscard]] const char* className() const override { return "TApplication"; }

  virtual void InitApplication() {}
  virtual void InitInstance();
  // The main-window hook: sets MainWindow to a new window object.
  virtual void InitMainWindow();
  virtual void MessageLoop();
  virtual int Run();
  [[nodiscard]] virtual BOOL CanClose();

  HINSTANCE hPrevInstance;
  int nCmdShow;
  TWindow* MainWindow = nullptr;
};

// The application of the program (the last one constructed), or null.
[[nodiscard]] TApplication* GetApplicationObject();
