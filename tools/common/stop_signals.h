// SIGINT, SIGTERM and SIGHUP (the terminal closed) end a run between two
// events, so that what it wrote (the trace, frames, series) ends whole; the
// program then ends by the signal.
#pragma once

// Catches the three signals from now on.
void catchStopSignals();
// Whether one of them arrived.
[[nodiscard]] bool stopSignalled();
// The one that arrived, or 0.
[[nodiscard]] int stopSignal();
// Ends the program by the signal that arrived, as it would have ended at once.
[[noreturn]] void endByStopSignal();
