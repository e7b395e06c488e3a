/*
 * Reads a swipe by driving magcard's own global buffers: the set is configured, the bits are laid
 * out as a capture, the sentinels found, the characters decoded, and the results copied into a
 * TrackReading. The best reading is picked by ranking four such runs, while a typed track skips
 * the bits and goes straight to the card code and layout analysis. Each run overwrites the state
 * of the one before, so calls must not overlap.
 */
#include "magcard/offline_decoding/track_reading.h"

#include <algorithm>
#include <tuple>

#include "magcard/analysis.h"
#include "magcard/capture.h"
#include "magcard/configuration.h"
#include "magcard/decoding.h"

namespace magcard::decode {

namespace {

void useCharacterSet(int bitsPerChar) {
  const char* const words[] = {"magcard", bitsPerChar == 7 ? "c7" : "c5"};
  configure(2, words);
}

// Fills the capture buffers as a capture of these bits would.
int capture(const std::vector<std::uint8_t>& bits, Direction direction) {
  // Clearing first keeps the bits of a longer earlier swipe from showing behind a shorter one.
  clockBits.fill(0);
  dataBits.fill(0);
  const int count = static_cast<int>(std::min<std::size_t>(bits.size(), captureCapacity));
  for (int i = 1; i <= count; ++i) {
    // Buffer positions start at 1. With 140 bits, position 1 takes bits[0] forward and bits[139]
    // backward.
    const std::size_t from =
        static_cast<std::size_t>(direction == Direction::forward ? i - 1 : count - i);
    dataBits[i] = bits[from];
  }
  sampleCount = static_cast<std::int16_t>(count + 1);
  return count;
}

// Needs the decoded characters and the configured set. endPosition is the first bit after the end
// sentinel, where the check character starts: ";12?" from position 21 puts it at 41 to 45, so a
// swipe of 40 bits has none. Both sentinels count in the exclusive or.
void readCheckCharacter(TrackReading& reading) {
  reading.checkComputed = 0;
  for (int c = 1; c <= charCount; ++c) reading.checkComputed ^= charValues[c];
  reading.check = CheckCharacter::missing;
  if (endPosition + bitsPerChar - 1 > reading.bitCount) return;
  int ones = 0;
  for (int p = endPosition; p < endPosition + bitsPerChar; ++p) ones += dataBits[p];
  if (ones == 0) return;
  reading.checkRead = characterValueAt(endPosition);
  const bool agrees = reading.checkRead == reading.checkComputed && !parityErrorAt(endPosition);
  reading.check = agrees ? CheckCharacter::agrees : CheckCharacter::differs;
}

int onesOutside(int first, int last, int bitCount) {
  int ones = 0;
  for (int p = 1; p <= bitCount; ++p)
    if (p < first || p > last) ones += dataBits[p];
  return ones;
}

// A missing check character is no fault, but one flipped data bit usually counts twice, as a
// parity error and as a differing check.
int faults(const TrackReading& reading) {
  return static_cast<int>(reading.parityErrors.size()) +
         (reading.check == CheckCharacter::differs ? 1 : 0);
}

}  // namespace

TrackReading readTrack(const std::vector<std::uint8_t>& bits, int bitsPerChar,
                       Direction direction) {
  useCharacterSet(bitsPerChar);
  TrackReading reading;
  reading.bitsPerChar = bitsPerChar;
  reading.direction = direction;
  reading.bitCount = capture(bits, direction);
  findSentinels();
  reading.startPosition = startPosition;
  reading.endPosition = endPosition;
  // The start position is already stored, so bestReading can still prefer a swipe that has only
  // its start sentinel.
  if (startPosition < 1 || endPosition == 0) return reading;

  decodeCharacters();
  makeText();
  for (int c = 1; c <= charCount; ++c) {
    reading.text += trackText[c];
    if (parityErrorAt(reading.characterPosition(c))) reading.parityErrors.push_back(c);
  }
  readCheckCharacter(reading);
  reading.strayOnes = onesOutside(startPosition, endPosition + bitsPerChar - 1, reading.bitCount);
  reading.cardCode = cardCode();
  reading.layout = recognisedLayout();
  return reading;
}

TrackReading bestReading(const std::vector<std::uint8_t>& bits) {
  std::vector<TrackReading> readings;
  for (const int set : {5, 7})
    for (const Direction direction : {Direction::forward, Direction::backward})
      readings.push_back(readTrack(bits, set, direction));

  // Smaller is better, and false sorts before true. A clean (false, false, 2, -27) beats (false,
  // true, 0, -5), because stray ones weigh more than faults; the length is negated so that longer
  // text wins.
  const auto rank = [](const TrackReading& r) {
    return std::tuple(!r.decoded(), r.strayOnes > 0, faults(r), -static_cast<int>(r.text.size()));
  };
  // min_element keeps the first of equals, which makes the order of trying the last tie-break. The
  // global buffers still hold the last reading tried, not the one chosen.
  const auto decoded =
      std::min_element(readings.begin(), readings.end(),
                       [&](const auto& a, const auto& b) { return rank(a) < rank(b); });
  if (decoded->decoded()) return *decoded;
  const auto started = std::find_if(readings.begin(), readings.end(),
                                    [](const TrackReading& r) { return r.startPosition >= 1; });
  return started != readings.end() ? *started : readings.front();
}

TrackReading typedTrack(std::string_view text, int bitsPerChar) {
  useCharacterSet(bitsPerChar);
  TrackReading reading;
  reading.bitsPerChar = bitsPerChar;
  reading.text = text.substr(0, static_cast<std::size_t>(trackText.size()));
  // The analysis below works from trackText and charCount, so blanks must replace what an earlier
  // track left there. Characters start at index 1.
  trackText.fill(' ');
  for (std::size_t i = 0; i < reading.text.size(); ++i)
    trackText[static_cast<int>(i) + 1] = reading.text[i];
  charCount = static_cast<std::int16_t>(reading.text.size());
  reading.cardCode = cardCode();
  reading.layout = recognisedLayout();
  return reading;
}

const char* directionName(Direction direction) {
  return direction == Direction::forward ? "forward" : "backward";
}

const char* checkName(CheckCharacter check) {
  switch (check) {
    case CheckCharacter::agrees: return "agrees";
    case CheckCharacter::differs: return "differs";
    case CheckCharacter::missing: return "missing";
  }
  // Reached only by a value that is none of the enumerators.
  return "missing";
}

}  // namespace magcard::decode
