#pragma once

// The program takes no arguments. Answers those it was given anyway: usage on
// the standard output for --help (exit code 0), otherwise a clear error on the
// standard error stream (exit code 2). The result is the exit code.
[[nodiscard]] int answerArguments(int argc, char* argv[]);
