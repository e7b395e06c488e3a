#pragma once

#include <sys/types.h>

#include <cstddef>

namespace dos {

// Whether the program has been asked to stop (see stop_signals.h).
using StopQuery = bool (*)();

// Reads up to `size` bytes from `fd` as read(2) does, but once `stop`
// answers true it no longer waits: input already there is still read, and
// where there is none the answer is -1 with errno EINTR. A wait for input (a
// pipe, a terminal) asks `stop` every tenth of a second. A null `stop` never
// stops.
[[nodiscard]] ssize_t readStream(int fd, void* buffer, std::size_t size, StopQuery stop);

}  // namespace dos
