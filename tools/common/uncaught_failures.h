// Out of memory or of threads where no caller can take the failure (a worker
// thread, a destructor): the run time would abort with lines of its own
// ("terminate called after throwing ..."). Ended here instead in one line
// that names the program, and exit code 2, as for any failure it reports.
#pragma once

#include <exception>
#include <string>

// From now on every uncaught exception ends the program so; call first thing in main.
void endUncaughtFailuresInOneLine(const char* program);

// What a failure that stops the program is called in its line: "out of
// memory" for std::bad_alloc, "out of resources: ..." for a failure of the
// system (threads that cannot start), the exception's own text otherwise.
[[nodiscard]] std::string failureText(const std::exception& failure);
