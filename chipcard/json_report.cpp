#include "chipcard/json_report.h"

#include <nlohmann/json.hpp>

#include "chipcard/readout.h"
#include "chipcard/report.h"
#include "platform/dos/console.h"

namespace chipcard {

void printJsonReport(const ReadsAgreement* agreement) {
  std::string bits;
  for (const auto bit : cardBits) bits += static_cast<char>('0' + bit);
  nlohmann::ordered_json report{
      {"raw_bits", bits},  // cardBits[0] first, as the report shows them
      {"remaining_value_pfennig", remainingValue},
      {"serial_number", serialNumber},
      {"month", month},
      {"year", year},
      {"price_code", priceCode},
      {"price_text", priceTexts[static_cast<std::size_t>(priceCode)]},
      {"check_value", checkValue},
      {"manufacturer_code", makerCode},
      {"manufacturer_name", makerNames[static_cast<std::size_t>(makerCode)]},
  };
  if (agreement != nullptr) {
    report["reads"] = agreement->reads;
    report["reads_agree"] = agreement->agree();
    report["differing_bits"] = agreement->differingBits;
  }
  dos::writeText(report.dump());
  dos::endLine();
}

}  // namespace chipcard
