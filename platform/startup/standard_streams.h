// The standard descriptors at start-up, for every program of the project.
#pragma once

namespace startup {

// A program started with standard input, output or error closed would hand
// that descriptor to the next file it opens (a recording, a frame, an I/O
// port), and its screen output or keyboard reads would then be that file.
// Opens /dev/null onto each of descriptors 0 to 2 that is closed, in the
// direction the descriptor is not used in (input for writing, output and
// error for reading): using it still fails as on a closed descriptor, and no
// file can take its place. Call first thing in main.
void openClosedStandardStreams();

}  // namespace startup
