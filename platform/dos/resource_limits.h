#pragma once

namespace dos {

// A limit that the system sets on a program's resources ends a console
// program as any failure does, with one line, never silently: a write past
// the limit on file sizes fails (EFBIG), which the program reports like a full
// disk, instead of the signal SIGXFSZ ending it; and running out of memory is
// "PROGRAM: out of memory" on the standard error stream and exit code 2,
// instead of an abort. Call first thing in main.
void reportResourceLimits(const char* program);

}  // namespace dos
