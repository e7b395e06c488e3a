#pragma once

// Recognition of three German bank and service card layouts in the decoded
// track, and the printing of their fields.
namespace magcard {

// trackText[2..4] read as C's atoi reads them: leading blanks, an optional
// sign, digits up to the first other character; 0 when there are none.
[[nodiscard]] int cardCode();

// Prints the card type, bank code, account number and expiry of a known
// layout, or that the layout is not known. Starts on the line of the track.
void analyseCard();

}  // namespace magcard
