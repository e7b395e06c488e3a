#include "shell/frameplatform.h"

#include "shell/controlwindow.h"
#include "shell/dsformix.h"
#include "views/colonywindow.h"

// The period is a signed 16-bit field; the timer reads it as unsigned
// milliseconds, so -40 asks for 65496 ms.
bool DSFramePlatform::armTimer(std::int16_t periodMs) {
  const HWND frame = application.frameWindow();
  return frame && SetTimer(frame, timerId, static_cast<WORD>(periodMs), nullptr) != 0;
}

void DSFramePlatform::disarmTimer() { KillTimer(application.frameWindow(), timerId); }

void DSFramePlatform::reportTimerFailure() {
  MessageBox(application.frameWindow(), "Kein Timer verfügbar", "Fehler", MB_ICONEXCLAMATION);
}

void DSFramePlatform::repaintColonyWindow() {
  InvalidateRect(application.colonyWindow()->HWindow, nullptr, TRUE);
}

TDSAnimationWindow& DSFramePlatform::colonyWindow() { return *application.colonyWindow(); }

TWindow& DSFramePlatform::controlWindow() { return *application.controlWindow(); }
