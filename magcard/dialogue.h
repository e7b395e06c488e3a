#pragma once

// The console dialogue: the reader's supply on, one cycle per card (swipe,
// bits, decoding, analysis) until the user chooses to end, the input ends or
// the recording of a swipe fails, then the supply off and a clear screen.
namespace magcard {

void runDialogue();

}  // namespace magcard
