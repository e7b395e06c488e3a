#include "tools/formix-sweep/sweep_call.h"

#include <csignal>
#include <cstdio>

#include "tools/formix-run/stop_signals.h"

int failWith(const std::string& message) {
  note(message);
  return badUsage;
}

void note(const std::string& message) {
  std::fprintf(stderr, "formix-sweep: %s\n", message.c_str());
}

void endStopped(const std::string& what) {
  const char* name = stopSignal() == SIGINT ? "SIGINT" : "SIGTERM";
  note(std::string("stopped by ") + name + ": " + what);
  std::fflush(stdout);
  endByStopSignal();
}
