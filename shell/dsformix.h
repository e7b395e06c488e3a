// DSFormix: the application. It owns the run controller, whose timer is the
// frame's timer 1, and creates the MDI frame "Vazuzo ro Redi" as its main window.
#pragma once

#include <cstdint>

#include "platform/owl/module.h"
#include "shell/framehost.h"
#include "views/runcontroller.h"

class TDSColonyWindow;
class TDSControlWindow;
class TDSMDIFrame;

class DSFormix : public TApplication {
 public:
  DSFormix(HINSTANCE instance, HINSTANCE prevInstance, const char* commandLine, int cmdShow);
  // A run still going ends in order before the windows go.
  ~DSFormix() override;

  [[nodiscard]] const char* className() const override { return "DSFormix"; }

  void InitMainWindow() override;

  // The frame's children; null while there is no frame.
  [[nodiscard]] virtual TDSColonyWindow* colonyWindow();
  [[nodiscard]] virtual TDSControlWindow* controlWindow();
  virtual void tick();
  virtual void setUp();
  virtual void tearDown();
  virtual void pause();
  virtual void start();
  virtual void stop();
  void setClockPeriod(std::int16_t periodMs);

  [[nodiscard]] std::int16_t runState() const { return run.runState; }
  [[nodiscard]] std::int16_t clockPeriodMs() const { return run.clockPeriodMs; }
  // The frame window that owns the run timer, or null.
  [[nodiscard]] HWND frameWindow() const;

 private:
  [[nodiscard]] TDSMDIFrame* frame() const;

  DSFrameHost host;
  DSRunController run;
};

// The application object of the program; the windows of the shell live in it.
[[nodiscard]] DSFormix& TheFormix();
