/*
 * Words the tool's messages on standard error and pairs them with exit codes, or ends the process
 * by the signal that stopped it.
 */
#include "tools/formix-sweep/sweep_call.h"

#include <csignal>
#include <cstdio>

#include "tools/common/message_text.h"
#include "tools/common/stop_signals.h"

int failWith(const std::string& message) {
  note(message);
  return badUsage;
}

int failAfterRuns(const std::string& message) {
  note(message);
  return someFailed;
}

void note(const std::string& message) {
  std::fprintf(stderr, "formix-sweep: %s\n", messageText(message).c_str());
}

void endStopped(const std::string& what) {
  const int signal = stopSignal();
  const char* name = signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM";
  note(std::string("stopped by ") + name + ": " + what);
  // Death by a signal skips stdio's flush at exit, so buffered output is written first.
  std::fflush(stdout);
  endByStopSignal();
}
