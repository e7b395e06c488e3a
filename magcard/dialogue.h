#pragma once

// The console dialogue: one cycle per card (swipe, bits, decoding, analysis)
// until the user chooses to end or the input ends.
namespace magcard {

void runDialogue();

}  // namespace magcard
