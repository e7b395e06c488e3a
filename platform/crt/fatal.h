// The run time's fatal-failure path: precondition and assertion reports.
//
// A report always goes to the standard error stream; a program with a user
// interface may install a presenter that also shows it (for instance in a
// message box) before the process ends.
#pragma once

namespace crt {

// Shows a fatal message to the user; called once, just before exit.
using FatalPresenter = void (*)(const char* message);

// Installs the presenter; nullptr removes it. Returns the previous one.
FatalPresenter setFatalPresenter(FatalPresenter presenter);

// Writes `message` to the standard error stream (with a line end if it has
// none), hands it to the presenter, and ends the process with `exitCode`.
[[noreturn]] void fatalExit(const char* message, int exitCode);

// "Precondition violated: %s, file %s, line %d\n", exit code 3.
[[noreturn]] void failPrecondition(const char* condition, const char* module, int line);

// "Assertion failed: %s, file %s, line %d", exit code 3.
[[noreturn]] void failAssertion(const char* condition, const char* module, int line);

inline constexpr int failureExitCode = 3;

}  // namespace crt

// The module name and line are the ones the program documents for each check,
// so that a report points at the same place whatever the source layout.
#define PRECONDITION_AT(cond, module, line) \
  ((cond) ? static_cast<void>(0) : ::crt::failPrecondition(#cond, module, line))
#define ASSERT_AT(cond, module, line) \
  ((cond) ? static_cast<void>(0) : ::crt::failAssertion(#cond, module, line))

// The stand-in layers' own internal checks, always on: they name the source
// file and line.
#define ASSERT_HERE(cond) \
  ((cond) ? static_cast<void>(0) : ::crt::failAssertion(#cond, __FILE__, __LINE__))
