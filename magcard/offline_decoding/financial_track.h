#pragma once

#include <optional>
#include <string_view>

// The common layout of tracks 1 and 2 of bank cards:
//   track 1 (7-bit set): "%B" account "^" name "^" expiry YYMM, service code,
//                        discretionary data "?"
//   track 2 (5-bit set): ";" account "=" expiry YYMM, service code,
//                        discretionary data "?"
// The account is 1 to 19 digits, its last the Luhn check digit; an expiry or
// service code that the card leaves out is a separator in its place.
namespace magcard::decode {

// Characters `first` to `first + length - 1` of the track's text (1-based, the
// start sentinel is character 1); length 0: the card leaves the field out.
struct TrackField {
  int first = 0;
  int length = 0;
  [[nodiscard]] bool present() const { return length > 0; }
};

struct FinancialTrack {
  int track = 2;  // the layout: 1 or 2
  TrackField account;
  TrackField name;  // track 1 only
  TrackField expiry;
  TrackField serviceCode;
  TrackField discretionaryData;
  bool checkDigitAgrees = false;  // of the account, by the Luhn formula
};

// The fields of `text` (both sentinels included) when it is a financial track
// in the set of `bitsPerChar`; nothing otherwise.
[[nodiscard]] std::optional<FinancialTrack> financialTrack(std::string_view text, int bitsPerChar);

// Whether the last digit of `digits` is the Luhn check digit of the others.
[[nodiscard]] bool luhnCheckAgrees(std::string_view digits);

}  // namespace magcard::decode
