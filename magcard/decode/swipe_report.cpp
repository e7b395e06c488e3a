#include "magcard/decode/swipe_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "magcard/analysis.h"
#include "magcard/decode/account_mask.h"
#include "magcard/decode/track_reading.h"

namespace magcard::decode {

namespace {

using Json = nlohmann::ordered_json;

// What the report says about one swipe, masked as its style asks.
struct Findings {
  TrackReading reading;
  std::vector<bool> hidden;
  std::optional<std::string> bits;  // nothing: withheld
  std::string failure;              // why nothing decoded; empty when it did

  [[nodiscard]] std::string characters(int first, int count) const {
    return shownCharacters(reading, hidden, first, count);
  }
};

Findings findingsOf(const Swipe& swipe, const ReportStyle& style) {
  Findings f{bestReading(swipe.bits), {}, {}, {}};
  if (!style.reveal) f.hidden = hiddenCharacters(f.reading);
  if (f.hidden.empty()) f.hidden.assign(f.reading.text.size(), false);
  if (swipe.bits.empty())
    f.failure = "no bits";
  else if (f.reading.startPosition < 1)
    f.failure = "no start sentinel";
  else if (!f.reading.decoded())
    f.failure = "no end sentinel";
  if (f.failure.empty() || style.reveal || swipe.bits.empty())
    f.bits = shownBits(swipe.bits, f.reading, f.hidden);
  return f;
}

std::string setName(int bitsPerChar) { return std::to_string(bitsPerChar) + "-bit set"; }

Json layoutJson(const Findings& f) {
  const CardLayout* layout = f.reading.layout;
  if (layout == nullptr) return nullptr;
  return Json{{"type", layout->type},
              {"bank_code", f.characters(bankCodeStart, bankCodeLength)},
              {"account", f.characters(layout->accountStart, accountLength)},
              {"expiry_month", f.characters(layout->expiryStart + 2, 2)},
              {"expiry_year", f.characters(layout->expiryStart, 2)}};
}

std::string jsonReport(const Swipe& swipe, const Findings& f) {
  const TrackReading& r = f.reading;
  Json report{{"source", swipe.source}, {"swipe", swipe.number}};
  if (swipe.seconds) report["seconds"] = std::round(*swipe.seconds * 1000.0) / 1000.0;
  report["bit_count"] = swipe.bits.size();
  report["bits"] = f.bits ? Json(*f.bits) : Json(nullptr);
  report["decoded"] = f.failure.empty();
  if (!f.failure.empty()) report["failure"] = f.failure;
  if (r.startPosition >= 1) {
    report["set"] = r.bitsPerChar;
    report["direction"] = directionName(r.direction);
    report["start_position"] = r.startPosition;
  }
  if (f.failure.empty()) {
    report["end_position"] = r.endPosition;
    report["track"] = f.characters(1, static_cast<int>(r.text.size()));
    report["characters"] = r.text.size();
    Json errors = Json::array();
    for (const int c : r.parityErrors)
      errors.push_back({{"character", c}, {"position", r.characterPosition(c)}});
    report["parity_errors"] = errors;
    report["check_character"] = checkName(r.check);
    report["stray_ones"] = r.strayOnes;
    report["card_code"] = r.cardCode;
    report["layout"] = layoutJson(f);
  }
  // A file name need not be UTF-8: such bytes are replaced, never thrown on.
  return report.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

void line(std::string& text, const char* label, const std::string& value) {
  text += "  ";
  text += label;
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

std::string textReport(const Swipe& swipe, const Findings& f) {
  const TrackReading& r = f.reading;
  std::string text = swipe.source + ", swipe " + std::to_string(swipe.number);
  if (swipe.seconds) {
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", *swipe.seconds);
    text += at;
  }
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
  if (!f.failure.empty()) return text;

  line(text, "sentinels:",
       "start at bit " + std::to_string(r.startPosition) + ", end before bit " +
           std::to_string(r.endPosition));
  line(text, "parity:", parityText(r));
  line(text, "check:",
       std::string("the check character ") +
           (r.check == CheckCharacter::missing ? "is missing" : checkName(r.check)));
  if (r.strayOnes > 0)
    line(text, "outside:",
         std::to_string(r.strayOnes) +
             " one-bits before the start sentinel or after the check character");
  if (r.layout == nullptr) {
    line(text, "layout:", "not known, card code " + std::to_string(r.cardCode));
    return text;
  }
  line(text, "layout:", std::string(r.layout->type) + ", card code " + std::to_string(r.cardCode));
  line(text, "bank code:", f.characters(bankCodeStart, bankCodeLength));
  line(text, "account:", f.characters(r.layout->accountStart, accountLength));
  line(text, "expiry:",
       f.characters(r.layout->expiryStart + 2, 2) + "/" + f.characters(r.layout->expiryStart, 2) +
           " (month/year)");
  return text;
}

}  // namespace

std::string reportSwipe(const Swipe& swipe, const ReportStyle& style) {
  const Findings findings = findingsOf(swipe, style);
  return style.json ? jsonReport(swipe, findings) : textReport(swipe, findings);
}

}  // namespace magcard::decode
