// The card-file parser and the read-out: an error is one line; a card that
// parses is read out through the simulated contact unit bit for bit (the
// read-out equals the card's memory), and its report has its twelve lines
// with the raw bits from the last bit read to the first.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console.h"
#include "fuzz/check.h"
#include "memory_card_file.h"
#include "readout.h"
#include "report.h"
#include "sim_memory_card.h"

namespace {

std::size_t digitCount(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += !std::isspace(static_cast<unsigned char>(c));
  return n;
}

std::string reportOf() {
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* output = ::open_memstream(&text, &size);
  dos::redirectOutput(output);
  chipcard::fillTables();
  chipcard::decodeCard();
  chipcard::printReport();
  std::string error;
  FUZZ_CHECK(dos::flushOutput(error));
  dos::redirectOutput(stdout);
  std::fclose(output);
  std::string report(text, size);
  std::free(text);
  return report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto memory = dos::parseMemoryCard(text, error);
  if (!memory) {
    FUZZ_CHECK(fuzz::isOneLine(error));
    return 0;
  }
  FUZZ_CHECK(digitCount(text) == 128 || digitCount(text) == 32);

  dos::SimMemoryCard card(*memory, chipcard::dataPort);
  dos::usePortDevice(&card);
  chipcard::cardBits.fill(-1);
  chipcard::readCard();
  dos::usePortDevice(nullptr);
  std::string raw;
  for (std::size_t k = 0; k < memory->size(); ++k) {
    FUZZ_CHECK(chipcard::cardBits[127 - k] == ((*memory)[k] ? 1 : 0));
    raw += static_cast<char>('0' + chipcard::cardBits[k]);
  }

  const std::string report = reportOf();
  const std::string head = "\nKartix Kartenleser\nRohdaten rückwärts:\n" + raw.substr(0, 64) +
                           "\n" + raw.substr(64) + "\n";
  FUZZ_CHECK(report.starts_with(head));
  std::size_t lines = 0;
  for (const char c : report) lines += c == '\n';
  FUZZ_CHECK(lines == 12);
  return 0;
}
