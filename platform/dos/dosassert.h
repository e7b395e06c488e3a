#pragma once

// The DOS run time's assertion routine. It is always active, whatever NDEBUG
// says: the programs that use it report through failed assertions, so they
// must not fall silent in an optimised build.

// Writes "Assertion failed: <condition>, file <file>, line <line>" and the run
// time's abnormal-termination message to the standard error stream, then ends
// the program with exit code 3.
[[noreturn]] void dosAssertionFailed(const char* condition, const char* file, int line);

// From now on a failed assertion aborts instead: a fuzz harness asks for it,
// since libFuzzer keeps the input of a run that aborts, not of one that exits.
void dosAssertionsAbort();

// Asserts `condition`, reporting it as written at the given file and line.
// Lets a helper report the line of its caller rather than its own.
#define DOS_ASSERT_AT(condition, file, line) \
  ((condition) ? static_cast<void>(0)        \
               : dosAssertionFailed(#condition, (file), static_cast<int>(line)))

#define DOS_ASSERT(condition) DOS_ASSERT_AT(condition, __FILE__, __LINE__)
