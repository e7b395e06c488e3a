// What every action of formix-sweep is given, and how it ends: its options,
// the formix-run it starts, the words that start the same sweep again, and
// the exit codes and one-line messages of the tool.
#pragma once

#include <string>

#include "tools/formix-sweep/sweep_options.h"

// badUsage only while nothing has run: a sweep that has started runs and
// cannot go on has runs missing.
enum Exit { allSucceeded = 0, someFailed = 1, badUsage = 2 };

struct SweepCall {
  const SweepOptions& options;
  std::string formixRun;     // the program to start for a run
  std::string sweepProgram;  // this program, as the tasks of a cluster job start it
  std::string commandLine;   // this sweep's words, as a shell takes them
};

// "formix-sweep: MESSAGE" on the standard error stream, then badUsage.
int failWith(const std::string& message);
// The same once runs have started: then someFailed, as runs are missing.
int failAfterRuns(const std::string& message);
// "formix-sweep: MESSAGE" on the standard error stream.
void note(const std::string& message);

// Ends the sweep by the stop signal that arrived, after one line naming it
// and `what` (what was done, how to go on).
[[noreturn]] void endStopped(const std::string& what);
