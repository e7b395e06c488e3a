#pragma once

namespace dos {

// For a program that streams its input to its output: SIGINT, SIGTERM and
// SIGHUP (Ctrl-C, kill, a terminal that closes) only note that the program is
// to stop, so that it can finish what it has in hand and write it out first.
// Interrupted system calls go on (SA_RESTART): a reader that must notice the
// stop waits with a time limit (readStream) and asks stopRequested.
void catchStopSignals();

[[nodiscard]] bool stopRequested();

// Ends the program by the signal that asked it to stop, as that signal would
// have ended it at once. Precondition: stopRequested().
[[noreturn]] void endByStopSignal();

}  // namespace dos
