#pragma once

namespace dos {

// A program started with standard input, output or error closed would hand
// that descriptor to the next file it opens, and its screen or keyboard would
// then be that file. Opens /dev/null onto each of descriptors 0 to 2 that is
// closed, in the direction the descriptor is not used in (input for writing,
// output and error for reading): using it still fails as on a closed
// descriptor, and no file can take its place. Call first thing in main.
void openClosedStandardStreams();

}  // namespace dos
