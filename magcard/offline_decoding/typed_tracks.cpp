#include "magcard/offline_decoding/typed_tracks.h"

#include <algorithm>

#include "platform/dos/character_text.h"
#include "platform/dos/sim/stripe_encoding.h"

namespace magcard::decode {

namespace {

std::string failureOf(std::string_view track, const dos::StripeCharacterSet& set) {
  if (!track.ends_with('?')) return "no end sentinel";
  if (track.substr(1) == "E?") return "the reader could not read the track";
  for (const char c : track) {
    const int value = static_cast<unsigned char>(c) - set.asciiBase;
    if (value < 0 || value >= 1 << (set.bitsPerChar - 1))
      return "character " + dos::describeCharacter(c) + " is not in the " +
             std::to_string(set.bitsPerChar) + "-bit character set";
  }
  return {};
}

}  // namespace

std::vector<TypedTrack> typedTracks(std::string_view line) {
  std::vector<TypedTrack> tracks;
  int numericTracks = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    const char c = line[at];
    if (c != '%' && c != ';') {
      ++at;  // blanks, and whatever else a reader puts between tracks
      continue;
    }
    const std::size_t end = line.find('?', at);
    const std::size_t next = end == std::string_view::npos ? line.size() : end + 1;
    const std::string_view text = line.substr(at, next - at);
    const bool alphanumeric = c == '%';
    TypedTrack track;
    track.number = alphanumeric ? 1 : std::min(2 + numericTracks++, 3);
    track.text = std::string(text);
    track.failure = failureOf(text, alphanumeric ? dos::sevenBitSet : dos::fiveBitSet);
    tracks.push_back(std::move(track));
    at = next;
  }
  if (tracks.empty() && line.find_first_not_of(" \t\r") != std::string_view::npos)
    tracks.push_back({0, std::string(line), "no track: no start sentinel ('%' or ';')"});
  return tracks;
}

}  // namespace magcard::decode
