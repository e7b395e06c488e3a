#pragma once

// What heapdemo does before anything else: standard descriptors that are
// closed at start get /dev/null, a limit on the system's resources ends the
// program with one line (dos::reportResourceLimits), and the words it
// ignores that begin with "--" are named in one line on the standard error
// stream, --help and --version among other words excepted.
void startHeapdemo(int argc, const char* const* argv);
