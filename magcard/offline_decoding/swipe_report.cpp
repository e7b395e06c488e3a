/*
 * Turns one swipe into a report, as a line of JSON or as labelled text. The swipe is first reduced
 * to findings: its reading, the flags of hidden characters, the layout and a reason when nothing
 * decoded. Both writers draw only on these findings for card content and fetch characters through
 * the masking helpers, so a new field must go the same way to stay masked. Typed tracks share this
 * path but have no bits, and what depends on bit positions is left out for them.
 */
#include "magcard/offline_decoding/swipe_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "magcard/analysis.h"
#include "magcard/offline_decoding/account_mask.h"
#include "magcard/offline_decoding/financial_track.h"
#include "magcard/offline_decoding/track_reading.h"
#include "platform/dos/character_text.h"

namespace magcard::decode {

namespace {

using Json = nlohmann::ordered_json;

// What the report says about one swipe, masked as its style asks.
struct Findings {
  TrackReading reading;
  // One flag for each character of `reading.text`; findLayout gives it that size, which the
  // masking functions rely on when they index it.
  std::vector<bool> hidden;
  std::optional<FinancialTrack> financial;  // when no known layout is
  std::optional<std::string> bits;          // nothing: withheld
  std::string failure;                      // why nothing decoded; empty when it did

  [[nodiscard]] std::string characters(int first, int count) const {
    return shownCharacters(reading, hidden, first, count);
  }
  [[nodiscard]] std::string field(const TrackField& field) const {
    return characters(field.first, field.length);
  }
  // The card code, characters 2 to 4 as a number, unless any of them is hidden.
  [[nodiscard]] std::optional<int> cardCode() const {
    // One masked character is enough to withhold the number: a five-digit account at characters 2
    // to 6 hides only character 2, yet the code becomes null in JSON and "***" in text.
    if (characters(2, 3).find(maskCharacter) != std::string::npos) return std::nullopt;
    return reading.cardCode;
  }
  [[nodiscard]] std::string cardCodeText() const {
    const auto code = cardCode();
    return code ? std::to_string(*code) : "***";
  }
  // A value of the check character as the track would show it.
  [[nodiscard]] std::string checkValue(int value) const {
    return hidesAny(hidden) ? std::string(1, maskCharacter)
                            : std::string(1, reading.characterOf(value));
  }
};

// Needs the reading in place. With `reveal` the flags are all false rather than missing, because
// shownCharacters looks up a flag for every character it shows. The financial layout is tried only
// when no known layout matched, so a report never has both.
void findLayout(Findings& f, const ReportStyle& style) {
  if (!style.reveal) f.hidden = hiddenCharacters(f.reading);
  if (f.hidden.empty()) f.hidden.assign(f.reading.text.size(), false);
  if (f.reading.layout == nullptr)
    f.financial = financialTrack(f.reading.text, f.reading.bitsPerChar);
}

Findings typedFindings(const TypedTrack& typed, const ReportStyle& style) {
  Findings f;
  f.failure = typed.failure;
  // A track that failed has no text worth reading, so the reading and the flags keep their
  // defaults; both writers stop before they would use them.
  if (!f.failure.empty()) return f;
  f.reading = typedTrack(typed.text, typed.text.starts_with('%') ? 7 : 5);
  findLayout(f, style);
  return f;
}

Findings findingsOf(const Swipe& swipe, const ReportStyle& style) {
  if (swipe.typed) return typedFindings(*swipe.typed, style);
  Findings f{bestReading(swipe.bits), {}, {}, {}, {}};
  findLayout(f, style);
  // The order matters: the first reason that applies is the one reported, so an empty swipe is "no
  // bits" and not a missing sentinel.
  if (swipe.bits.empty())
    f.failure = "no bits";
  else if (f.reading.startPosition < 1)
    f.failure = "no start sentinel";
  else if (!f.reading.decoded())
    f.failure = "no end sentinel";
  // Masking needs a decoded track to tell which bits are private, so the bits of a failed swipe
  // are withheld unless `reveal` is set. An empty swipe has nothing to protect and gets an empty
  // string, which the writers tell apart from withheld bits.
  if (f.failure.empty() || style.reveal || swipe.bits.empty())
    f.bits = shownBits(swipe.bits, f.reading, f.hidden);
  return f;
}

std::string setName(int bitsPerChar) { return std::to_string(bitsPerChar) + "-bit set"; }

// A field the card leaves out is null, so it cannot be mistaken for one that was read.
Json fieldJson(const Findings& f, const TrackField& field) {
  return field.present() ? Json(f.field(field)) : Json(nullptr);
}

std::string financialType(const FinancialTrack& financial) {
  return financial.track == 1 ? "financial track 1 (format B)" : "financial track 2";
}

const char* checkDigitName(const FinancialTrack& financial) {
  return financial.checkDigitAgrees ? "agrees" : "differs";
}

Json layoutJson(const Findings& f) {
  if (const CardLayout* layout = f.reading.layout) {
    // The expiry is stored year first, so the month starts two characters after `expiryStart`.
    return Json{{"type", layout->type},
                {"bank_code", f.characters(bankCodeStart, bankCodeLength)},
                {"account", f.characters(layout->accountStart, accountLength)},
                {"expiry_month", f.characters(layout->expiryStart + 2, 2)},
                {"expiry_year", f.characters(layout->expiryStart, 2)}};
  }
  if (!f.financial) return nullptr;
  const FinancialTrack& financial = *f.financial;
  Json layout{{"type", financialType(financial)},
              {"account", f.field(financial.account)},
              {"account_check_digit", checkDigitName(financial)}};
  if (financial.track == 1) layout["name"] = f.field(financial.name);
  const TrackField& expiry = financial.expiry;
  // Halving the length serves both cases: "2812" at characters 21 to 24 gives the year from 21 and
  // the month from 23, two characters each, while an expiry left out has length 0 and both halves
  // become null.
  layout["expiry_month"] = fieldJson(f, {expiry.first + 2, expiry.length / 2});
  layout["expiry_year"] = fieldJson(f, {expiry.first, expiry.length / 2});
  layout["service_code"] = fieldJson(f, financial.serviceCode);
  layout["discretionary_data"] = fieldJson(f, financial.discretionaryData);
  return layout;
}

void addCheckJson(Json& report, const Findings& f) {
  const TrackReading& r = f.reading;
  report["check_character"] = checkName(r.check);
  // A missing check character has no value to show, but the computed one is still reported.
  report["check_read"] =
      r.check == CheckCharacter::missing ? Json(nullptr) : Json(f.checkValue(r.checkRead));
  report["check_computed"] = f.checkValue(r.checkComputed);
}

// Keys appear in the order they are added here, since the JSON type keeps insertion order. A
// failed swipe still gives a full object, with `decoded` false and its reason.
std::string jsonReport(const Swipe& swipe, const Findings& f) {
  const TrackReading& r = f.reading;
  Json report{{"source", swipe.source}, {"swipe", swipe.number}};
  if (swipe.typed) {
    report["typed_track"] = swipe.typed->number;
  } else {
    // Rounded to milliseconds, so 1.23456 is reported as about 1.235.
    if (swipe.seconds) report["seconds"] = std::round(*swipe.seconds * 1000.0) / 1000.0;
    report["bit_count"] = swipe.bits.size();
    report["bits"] = f.bits ? Json(*f.bits) : Json(nullptr);
  }
  report["decoded"] = f.failure.empty();
  if (!f.failure.empty()) report["failure"] = f.failure;
  // The set and direction are reported once a start sentinel is found, even if the end sentinel is
  // missing. A typed track has no bit position, so for it success is the test and only the set is
  // given.
  if (r.startPosition >= 1 || (swipe.typed && f.failure.empty())) {
    report["set"] = r.bitsPerChar;
    if (!swipe.typed) {
      report["direction"] = directionName(r.direction);
      report["start_position"] = r.startPosition;
    }
  }
  if (f.failure.empty()) {
    if (!swipe.typed) report["end_position"] = r.endPosition;
    report["track"] = f.characters(1, static_cast<int>(r.text.size()));
    report["characters"] = r.text.size();
    if (!swipe.typed) {
      Json errors = Json::array();
      for (const int c : r.parityErrors)
        errors.push_back({{"character", c}, {"position", r.characterPosition(c)}});
      report["parity_errors"] = errors;
      addCheckJson(report, f);
      report["stray_ones"] = r.strayOnes;
    }
    const auto code = f.cardCode();
    report["card_code"] = code ? Json(*code) : Json(nullptr);
    report["layout"] = layoutJson(f);
  }
  // A file name need not be UTF-8: such bytes are replaced, never thrown on.
  return report.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

void line(std::string& text, const char* label, const std::string& value) {
  text += "  ";
  text += label;
  // Values line up in one column: "track:" gets six blanks, "sentinels:" two. A label longer than
  // 12 characters would make the unsigned difference wrap round, and append would throw.
  text.append(12 - std::string(label).size(), ' ');
  text += value + "\n";
}

std::string parityText(const TrackReading& r) {
  if (r.parityErrors.empty()) return "no errors";
  std::string text = std::to_string(r.parityErrors.size()) +
                     (r.parityErrors.size() == 1 ? " error: character " : " errors: characters ");
  for (std::size_t i = 0; i < r.parityErrors.size(); ++i) {
    const int c = r.parityErrors[i];
    if (i > 0) text += ", ";
    text += std::to_string(c) + " (bit " + std::to_string(r.characterPosition(c)) + ")";
  }
  return text;
}

std::string checkText(const Findings& f) {
  const TrackReading& r = f.reading;
  // Holds the closing bracket for both sentences below, each of which opens one.
  const std::string computed = "computed '" + f.checkValue(r.checkComputed) + "')";
  if (r.check == CheckCharacter::missing) return "the check character is missing (" + computed;
  return std::string("the check character ") + checkName(r.check) + " (read '" +
         f.checkValue(r.checkRead) + "', " + computed;
}

std::string fieldText(const Findings& f, const TrackField& field) {
  return field.present() ? f.field(field) : "none on the card";
}

void financialLines(std::string& text, const Findings& f) {
  // The caller must have checked that `financial` is set.
  const FinancialTrack& financial = *f.financial;
  line(text, "layout:", financialType(financial));
  line(text, "account:",
       f.field(financial.account) + ", the Luhn check digit " + checkDigitName(financial));
  if (financial.track == 1) line(text, "name:", f.field(financial.name));
  const TrackField& expiry = financial.expiry;
  line(text, "expiry:",
       expiry.present() ? f.characters(expiry.first + 2, 2) + "/" + f.characters(expiry.first, 2) +
                              " (month/year)"
                        : "none on the card");
  line(text, "service:", fieldText(f, financial.serviceCode));
  line(text, "data:",
       financial.discretionaryData.present()
           ? f.field(financial.discretionaryData) + " (discretionary)"
           : "none on the card");
}

// Chooses between three outcomes: a known layout, a financial track, or neither, where the card
// code is all that can be said.
void layoutLines(std::string& text, const Findings& f) {
  const TrackReading& r = f.reading;
  if (r.layout == nullptr) {
    if (f.financial)
      financialLines(text, f);
    else
      line(text, "layout:", "not known, card code " + f.cardCodeText());
    return;
  }
  line(text, "layout:", std::string(r.layout->type) + ", card code " + f.cardCodeText());
  line(text, "bank code:", f.characters(bankCodeStart, bankCodeLength));
  line(text, "account:", f.characters(r.layout->accountStart, accountLength));
  line(text, "expiry:",
       f.characters(r.layout->expiryStart + 2, 2) + "/" + f.characters(r.layout->expiryStart, 2) +
           " (month/year)");
}

std::string heading(const Swipe& swipe) {
  std::string text = dos::escaped(swipe.source) + ", swipe " + std::to_string(swipe.number);
  if (swipe.seconds) {
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", *swipe.seconds);
    text += at;
  }
  // A track number of 0 is left out of the heading.
  if (swipe.typed && swipe.typed->number > 0)
    text += ", track " + std::to_string(swipe.typed->number);
  return text;
}

std::string typedTextReport(const Swipe& swipe, const Findings& f) {
  std::string text = heading(swipe);
  if (!f.failure.empty()) return text + ": " + f.failure + "\n";
  text += ": " + setName(f.reading.bitsPerChar) + "\n";
  line(text, "track:", f.characters(1, static_cast<int>(f.reading.text.size())));
  layoutLines(text, f);
  return text;
}

std::string textReport(const Swipe& swipe, const Findings& f) {
  if (swipe.typed) return typedTextReport(swipe, f);
  const TrackReading& r = f.reading;
  std::string text = heading(swipe);
  // A start sentinel without an end gets its own wording, because its place, set and direction are
  // known. Otherwise the reason stands alone for an empty swipe, or is said of both sets and
  // directions.
  if (f.failure.empty())
    text += ": " + setName(r.bitsPerChar) + ", " + directionName(r.direction) + "\n";
  else if (r.startPosition >= 1)
    text += ": no end sentinel after the start sentinel at bit " + std::to_string(r.startPosition) +
            " (" + setName(r.bitsPerChar) + ", " + directionName(r.direction) + ")\n";
  else
    text += ": " + f.failure + (swipe.bits.empty() ? "\n" : " in either set and direction\n");

  if (f.failure.empty()) line(text, "track:", f.characters(1, static_cast<int>(r.text.size())));
  if (!f.bits)
    line(text, "bits:", "withheld, nothing decodes to mask (--reveal shows them)");
  else
    line(text, "bits:", f.bits->empty() ? "none" : *f.bits);
  // The bits are shown or declared withheld even for a failed swipe; everything after this
  // describes a decoded track.
  if (!f.failure.empty()) return text;

  line(text, "sentinels:",
       "start at bit " + std::to_string(r.startPosition) + ", end before bit " +
           std::to_string(r.endPosition));
  line(text, "parity:", parityText(r));
  line(text, "check:", checkText(f));
  if (r.strayOnes > 0)
    line(text, "outside:",
         std::to_string(r.strayOnes) +
             " one-bits before the start sentinel or after the check character");
  layoutLines(text, f);
  return text;
}

}  // namespace

// The findings are made once and serve either style, so JSON and text agree on what is masked and
// on whether the swipe decoded. A decoded swipe may still carry parity errors or a check character
// that differs; these are reported and leave the result true.
SwipeReport reportSwipe(const Swipe& swipe, const ReportStyle& style) {
  const Findings findings = findingsOf(swipe, style);
  return {style.json ? jsonReport(swipe, findings) : textReport(swipe, findings),
          findings.failure.empty()};
}

}  // namespace magcard::decode
