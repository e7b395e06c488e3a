// A reader that went away (SIGPIPE) or a limit on file sizes (SIGXFSZ) ends a
// program in the middle of a write, silently, with half a line or half a file
// left behind. Ignored, they make that write fail instead (EPIPE, EFBIG), and
// the program reports it and cleans up as it does for a full disk.
#pragma once

// Ignores both signals; call first thing in main.
void ignoreWriteSignals();
