#include "decoding.h"

#include "capture.h"
#include "configuration.h"

#include <cassert>

namespace magcard {

OneBasedArray<std::uint8_t, 3000> charValues;
std::int16_t startPosition = 0;
std::int16_t endPosition = 0;
std::int16_t parityErrors = 0;
std::int16_t charCount = 0;
OneBasedArray<char, 1000> trackText;

namespace {

// Windows may reach past the buffer at the end of a full capture; those bits
// read as 0, like every bit after the captured samples.
int bitAt(int position)
{
    assert(position >= 1);
    return position <= dataBits.size() ? dataBits[position] : 0;
}

// The n bits at p read with the first bit as the most significant; the parity
// bit is the lowest. This is how the sentinels are recognised.
int searchValue(int p)
{
    int value = 0;
    for (int k = 0; k < bitsPerChar; ++k) value = value * 2 + bitAt(p + k);
    return value;
}

// The first n - 1 bits at p with the first bit as the least significant.
int characterValue(int p)
{
    int value = 0;
    for (int j = 0; j < bitsPerChar - 1; ++j) value += bitAt(p + j) << j;
    return value;
}

int onesAmongValueBits(int p)
{
    int ones = 0;
    for (int j = 0; j < bitsPerChar - 1; ++j) ones += bitAt(p + j);
    return ones;
}

}  // namespace

void findSentinels()
{
    charValues.fill(0);
    startPosition = 0;
    endPosition = 0;

    int p = 1;
    do {
        if (searchValue(p) == startSentinel && startPosition == 0) startPosition = static_cast<std::int16_t>(p);
        ++p;
    } while (p < sampleCount && startPosition == 0);
    if (startPosition == 0) return;

    p = startPosition + bitsPerChar;
    do {
        if (searchValue(p) == endSentinel) endPosition = static_cast<std::int16_t>(p + bitsPerChar);
        p += bitsPerChar;
    } while (p < sampleCount && endPosition == 0);
}

void decodeCharacters()
{
    assert(startPosition >= 1);
    charValues.fill(0);
    int p = startPosition;
    int c = 1;
    parityErrors = 0;
    while (p < endPosition) {
        charValues[c] = static_cast<std::uint8_t>(characterValue(p));
        if (parityErrorAt(p)) ++parityErrors;
        ++c;
        p += bitsPerChar;
    }
    charCount = static_cast<std::int16_t>(c - 1);
}

void makeText()
{
    trackText.fill(' ');
    int i = 1;
    do {
        trackText[i] = static_cast<char>((asciiBase + charValues[i]) % 256);
        ++i;
    } while (trackText[i - 1] != '?' && i <= charCount);
}

int characterValueAt(int p) { return characterValue(p); }

bool parityErrorAt(int p)
{
    // Odd parity: the parity bit must make the number of ones odd.
    return bitAt(p + bitsPerChar - 1) == onesAmongValueBits(p) % 2;
}

}  // namespace magcard
