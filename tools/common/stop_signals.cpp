#include "tools/common/stop_signals.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t arrived = 0;

extern "C" void remember(int signal) { arrived = signal; }

}  // namespace

void catchStopSignals() {
  struct sigaction action {};
  action.sa_handler = remember;
  action.sa_flags = SA_RESTART;  // a write under way goes on: the line it writes ends whole
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool stopSignalled() { return arrived != 0; }

int stopSignal() { return arrived; }

void endByStopSignal() {
  const int signal = arrived;
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);  // should the signal be blocked
}
