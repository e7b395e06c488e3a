#include "shell/framehost.h"

#include "shell/controlwindow.h"
#include "shell/dsformix.h"
#include "views/colonywindow.h"

// The period is a signed 16-bit field; the timer reads it as unsigned
// milliseconds, so -40 asks for 65496 ms.
bool DSFrameHost::armTimer(std::int16_t periodMs) {
  const HWND frame = application.frameWindow();
  return frame && SetTimer(frame, timerId, static_cast<WORD>(periodMs), nullptr) != 0;
}

void DSFrameHost::disarmTimer() { KillTimer(application.frameWindow(), timerId); }

void DSFrameHost::reportTimerFailure() {
  MessageBox(application.frameWindow(), "Kein Timer verfügbar", "Fehler", MB_ICONEXCLAMATION);
}

void DSFrameHost::repaintColonyWindow() {
  InvalidateRect(application.colonyWindow()->HWindow, nullptr, TRUE);
}

TDSAnimationWindow& DSFrameHost::colonyWindow() { return *application.colonyWindow(); }

TWindow& DSFrameHost::controlWindow() { return *application.controlWindow(); }
