#include "platform/dos/stop_signals.h"

#include <csignal>
#include <cstdlib>

#include "platform/dos/dosassert.h"

namespace dos {

namespace {

constexpr int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void noteStop(int signalNumber) {
  if (stopSignal == 0) stopSignal = signalNumber;
}

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = noteStop;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signalNumber : stopSignals) sigaction(signalNumber, &action, nullptr);
}

bool stopRequested() { return stopSignal != 0; }

void endByStopSignal() {
  const int signalNumber = stopSignal;
  DOS_ASSERT(signalNumber != 0);
  std::signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  std::raise(signalNumber);
  std::_Exit(128 + signalNumber);  // not reached: the signal ends the program
}

}  // namespace dos
