#pragma once

#include <string>

// Recording of every capture, so that a swipe read on real hardware can be
// played again with a simulated reader.
namespace magcard {

// When MAGCARD_SAVE names a file, opens it for appending (a named pipe only
// while a program reads from it). Returns false and sets `error` when it
// cannot be opened; true also when nothing is recorded.
[[nodiscard]] bool startRecording(std::string& error);

// Appends the data bits of the last capture as one "raw:" line, whole or not
// at all. False when it could not be written: recording stops there, and
// stopRecording reports why.
[[nodiscard]] bool recordCapture();

// Closes the recording; false, with the reason in `error`, when a swipe could
// not be written to it.
[[nodiscard]] bool stopRecording(std::string& error);

}  // namespace magcard
