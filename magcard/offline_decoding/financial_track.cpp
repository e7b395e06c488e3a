#include "magcard/offline_decoding/financial_track.h"

#include <cctype>

namespace magcard::decode {

namespace {

constexpr std::size_t longestAccount = 19;
constexpr std::size_t longestName = 26;

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Reads the text from `at` (0-based) field by field.
class FieldReader {
 public:
  FieldReader(std::string_view text, std::size_t at) : text_(text), at_(at) {}

  // Characters up to `separator` (not included, then passed), at least one
  // and at most `longest`, all digits when `digits`; nothing when there are
  // none, more, others, or no separator follows.
  std::optional<TrackField> upTo(char separator, std::size_t longest, bool digits) {
    const std::size_t from = at_;
    while (at_ < text_.size() && text_[at_] != separator && text_[at_] != '?') {
      if (digits && !isDigit(text_[at_])) return std::nullopt;
      ++at_;
    }
    const std::size_t length = at_ - from;
    if (length == 0 || length > longest || at_ >= text_.size() || text_[at_] != separator)
      return std::nullopt;
    ++at_;
    return field(from, length);
  }
  // `length` digits, or the separator in their place (the field left out,
  // the separator passed); nothing when neither is there.
  std::optional<TrackField> digitsOrLeftOut(std::size_t length, char separator) {
    if (at_ < text_.size() && text_[at_] == separator) {
      ++at_;
      return TrackField{};
    }
    if (at_ + length > text_.size()) return std::nullopt;
    for (std::size_t i = at_; i < at_ + length; ++i)
      if (!isDigit(text_[i])) return std::nullopt;
    at_ += length;
    return field(at_ - length, length);
  }
  // The rest up to the end sentinel, which must end the text.
  std::optional<TrackField> rest() {
    if (text_.empty() || text_.back() != '?' || at_ >= text_.size()) return std::nullopt;
    return field(at_, text_.size() - 1 - at_);
  }

 private:
  static TrackField field(std::size_t from, std::size_t length) {
    return {static_cast<int>(from) + 1, static_cast<int>(length)};
  }
  std::string_view text_;
  std::size_t at_;
};

std::string_view characters(std::string_view text, const TrackField& field) {
  return text.substr(static_cast<std::size_t>(field.first - 1),
                     static_cast<std::size_t>(field.length));
}

}  // namespace

bool luhnCheckAgrees(std::string_view digits) {
  int sum = 0;
  bool doubled = false;  // every second digit from the right, the check digit not
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    int digit = *at - '0';
    if (doubled) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
    doubled = !doubled;
  }
  return !digits.empty() && sum % 10 == 0;
}

std::optional<FinancialTrack> financialTrack(std::string_view text, int bitsPerChar) {
  FinancialTrack track;
  const bool trackOne = bitsPerChar == 7;
  if (trackOne ? !text.starts_with("%B") : !text.starts_with(";")) return std::nullopt;
  track.track = trackOne ? 1 : 2;
  const char separator = trackOne ? '^' : '=';
  FieldReader reader(text, trackOne ? 2 : 1);
  const auto account = reader.upTo(separator, longestAccount, true);
  if (!account) return std::nullopt;
  track.account = *account;
  if (trackOne) {
    const auto name = reader.upTo(separator, longestName, false);
    if (!name) return std::nullopt;
    track.name = *name;
  }
  const auto expiry = reader.digitsOrLeftOut(4, separator);
  if (!expiry) return std::nullopt;
  track.expiry = *expiry;
  const auto serviceCode = reader.digitsOrLeftOut(3, separator);
  if (!serviceCode) return std::nullopt;
  track.serviceCode = *serviceCode;
  const auto discretionary = reader.rest();
  if (!discretionary) return std::nullopt;
  track.discretionaryData = *discretionary;
  track.checkDigitAgrees = luhnCheckAgrees(characters(text, track.account));
  return track;
}

}  // namespace magcard::decode
