#pragma once

// Recognition of three German bank and service card layouts in the decoded
// track, and the printing of their fields.
namespace magcard {

// A known layout: its card code, the card type as printed, and where the
// account number and the expiry start in trackText.
struct CardLayout {
    int code;
    const char* type;
    int accountStart;
    int expiryStart;
};

// The same positions for every layout.
inline constexpr int bankCodeStart = 6;
inline constexpr int bankCodeLength = 8;
inline constexpr int accountLength = 10;

// trackText[2..4] read as C's atoi reads them: leading blanks, an optional
// sign, digits up to the first other character; 0 when there are none.
[[nodiscard]] int cardCode();

// The layout that cardCode() names, or nullptr when it is not known.
[[nodiscard]] const CardLayout* recognisedLayout();

// Prints the card type, bank code, account number and expiry of a known
// layout, or that the layout is not known. Starts on the line of the track.
void analyseCard();

}  // namespace magcard
