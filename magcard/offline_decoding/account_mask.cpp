/*
 * Decides which characters of a reading are private and applies that decision to text and bits.
 * One flag per character is worked out first, from a known layout or from the form of a financial
 * track; the functions that render text and bits take those same flags, so a character masked in
 * the track is masked in its fields and bits too. Callers must pass flags made for the same
 * reading.
 */
#include "magcard/offline_decoding/account_mask.h"

#include <algorithm>
#include <cctype>

#include "magcard/analysis.h"
#include "magcard/offline_decoding/financial_track.h"

namespace magcard::decode {

namespace {

constexpr int shownDigits = 4;

// Hides characters first..last (1-based) but the last four.
void hideAllButLastFour(std::vector<bool>& hidden, int first, int last) {
  // For ";672850010517123456=" the caller passes 2 and 19, so characters 2 to 15 are hidden and
  // "3456" stays. A range of four characters or fewer hides nothing. The bounds test keeps a
  // layout's fixed range from writing past a shorter text.
  for (int c = first; c <= last - shownDigits; ++c)
    if (c >= 1 && c <= static_cast<int>(hidden.size()))
      hidden[static_cast<std::size_t>(c - 1)] = true;
}

// Characters first.. of the text up to `end` (exclusive), when all are digits and `end` follows.
int digitsUpTo(const std::string& text, std::size_t first, char end) {
  std::size_t at = first;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
  // With 0 the caller's range ends just before it starts, so nothing is hidden.
  if (at == first || at >= text.size() || text[at] != end) return 0;
  return static_cast<int>(at - first);
}

}  // namespace

std::vector<bool> hiddenCharacters(const TrackReading& reading) {
  std::vector<bool> hidden(reading.text.size(), false);
  if (reading.layout != nullptr) {
    const int first = reading.layout->accountStart;
    hideAllButLastFour(hidden, first, first + accountLength - 1);
    return hidden;
  }
  const std::string& text = reading.text;
  // The account is looked for apart from the full parse below, so it is hidden even when a later
  // field breaks the financial layout, as in ";400012345=?".
  if (reading.bitsPerChar == 5 && text.starts_with(";")) {
    hideAllButLastFour(hidden, 2, 1 + digitsUpTo(text, 1, '='));
  } else if (reading.bitsPerChar == 7 && text.starts_with("%B")) {
    hideAllButLastFour(hidden, 3, 2 + digitsUpTo(text, 2, '^'));
  }
  // A field left out has length 0 and the loop passes over it, as it does for the name on track 2.
  if (const auto financial = financialTrack(text, reading.bitsPerChar)) {
    for (const TrackField& field : {financial->name, financial->discretionaryData})
      for (int c = field.first; c < field.first + field.length; ++c)
        hidden[static_cast<std::size_t>(c - 1)] = true;
  }
  return hidden;
}

bool hidesAny(const std::vector<bool>& hidden) {
  return std::find(hidden.begin(), hidden.end(), true) != hidden.end();
}

std::string shownCharacters(const TrackReading& reading, const std::vector<bool>& hidden, int first,
                            int count) {
  std::string shown;
  for (int c = first; c < first + count; ++c) {
    const auto at = static_cast<std::size_t>(c - 1);
    if (c < 1 || at >= reading.text.size())
      shown += ' ';
    else
      shown += hidden[at] ? maskCharacter : reading.text[at];
  }
  return shown;
}

std::string shownBits(const std::vector<std::uint8_t>& bits, const TrackReading& reading,
                      const std::vector<bool>& hidden) {
  std::string shown;
  for (const auto bit : bits) shown += static_cast<char>('0' + bit);
  const auto read = static_cast<std::size_t>(reading.bitCount);
  // Character number hidden.size() + 1 is the check character after the end sentinel.
  for (std::size_t c = 0; c <= hidden.size(); ++c) {
    // When nothing is hidden the check character is skipped as well, and the bits come out whole.
    if (c < hidden.size() ? !hidden[c] : !hidesAny(hidden)) continue;
    const int first = reading.characterPosition(static_cast<int>(c) + 1);
    for (int p = first; p < first + reading.bitsPerChar; ++p) {
      // Position p of a backward reading is bit read - p + 1 as they passed.
      const std::size_t index = reading.direction == Direction::forward
                                    ? static_cast<std::size_t>(p - 1)
                                    : read - static_cast<std::size_t>(p);
      // With 100 bits read backward, position 1 is index 99. A position beyond the bits, as for a
      // check character cut off, gives an index too large and is dropped; a backward one wraps
      // round to a huge value.
      if (index < shown.size()) shown[index] = maskCharacter;
    }
  }
  return shown;
}

}  // namespace magcard::decode
