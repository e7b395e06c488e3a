#pragma once

#include <array>
#include <cstdint>
#include <string>

// Decoding of cardBits into the card's fields, and the twelve-line report.
namespace chipcard {

// Indexed by the price code and by the manufacturer code.
extern std::array<std::string, 16> priceTexts;
extern std::array<std::string, 16> makerNames;

// The decoded fields of the last decodeCard.
extern std::uint16_t remainingValue;  // in Pfennig
extern std::string serialNumber;
extern std::int16_t month;
extern std::int16_t year;
extern std::int16_t priceCode;
extern std::int16_t checkValue;
extern std::int16_t makerCode;

void fillTables();

// Number of ones among cardBits[s..s+7]. Precondition: 0 <= s <= 120.
[[nodiscard]] int onesIn8(int s);

// cardBits[s..s+3] as a number, cardBits[s] the most significant bit.
// Precondition: 0 <= s <= 124.
[[nodiscard]] int nibble(int s);

// Sets the fields from cardBits.
void decodeCard();

void printReport();

}  // namespace chipcard
