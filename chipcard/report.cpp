#include "chipcard/report.h"

#include "chipcard/readout.h"
#include "platform/dos/console.h"
#include "platform/dos/dosassert.h"

namespace chipcard {

std::array<std::string, 16> priceTexts;
std::array<std::string, 16> makerNames;

std::uint16_t remainingValue = 0;
std::string serialNumber;
std::int16_t month = 0;
std::int16_t year = 0;
std::int16_t priceCode = 0;
std::int16_t checkValue = 0;
std::int16_t makerCode = 0;

namespace {

int bitAt(int index) { return cardBits[static_cast<std::size_t>(index)]; }

std::int16_t nibbleField(int s) { return static_cast<std::int16_t>(nibble(s)); }

void writeRawBits(int first, int last) {
  for (int i = first; i <= last; ++i) dos::writeInt(bitAt(i));
  dos::endLine();
}

}  // namespace

void fillTables() {
  priceTexts.fill("--,--");
  priceTexts[3] = "01,50";
  priceTexts[4] = "06,00";
  priceTexts[5] = "12,00";
  priceTexts[6] = "60,00";
  priceTexts[7] = "50,00";

  makerNames.fill("unbekannt");
  makerNames[0] = "Orga Kartensysteme";
  makerNames[1] = "Giesecke & Devrient";
  makerNames[2] = "Oldenbourg Datensysteme";
  makerNames[3] = "Gemplus";
  makerNames[4] = "Solaic";
  makerNames[5] = "Uniqa";
  makerNames[6] = "Schlumberger";
}

int onesIn8(int s) {
  DOS_ASSERT(s >= 0 && s + 7 < static_cast<int>(cardBits.size()));
  int ones = 0;
  for (int i = s; i < s + 8; ++i) ones += bitAt(i);
  return ones;
}

int nibble(int s) {
  DOS_ASSERT(s >= 0 && s + 3 < static_cast<int>(cardBits.size()));
  return 8 * bitAt(s) + 4 * bitAt(s + 1) + 2 * bitAt(s + 2) + bitAt(s + 3);
}

void decodeCard() {
  // Five counter groups weighted like octal digits; a group's digit is the
  // number of ones in it, wherever they sit.
  remainingValue = 0;
  int weight = 1;
  for (const int group : {24, 32, 40, 48, 56}) {
    remainingValue = static_cast<std::uint16_t>(remainingValue + onesIn8(group) * weight);
    weight *= 8;
  }

  serialNumber.clear();
  for (const int s : {64, 68, 72, 76, 80}) serialNumber += std::to_string(nibble(s));

  month = nibbleField(84);
  year = static_cast<std::int16_t>(nibble(88) + 80);
  if (year < 85) year = static_cast<std::int16_t>(year + 10);
  priceCode = nibbleField(92);
  checkValue = nibbleField(96);
  makerCode = nibbleField(100);
}

void printReport() {
  dos::endLine();
  dos::writeText("Kartix Kartenleser");
  dos::endLine();
  dos::writeText("Rohdaten rückwärts:");
  dos::endLine();
  writeRawBits(0, 63);
  writeRawBits(64, 127);

  dos::writeText("Restbetrag: ");
  dos::writeInt(remainingValue / 100);
  dos::writeText(" DM ");
  dos::writeInt(remainingValue % 100, 2);
  dos::writeText(" Pfennige (nicht gerundet)");
  dos::endLine();

  dos::writeText("Seriennummer: ");
  dos::writeText(serialNumber);
  dos::endLine();
  dos::writeText("Monat: ");
  dos::writeInt(month);
  dos::endLine();
  dos::writeText("Jahr: ");
  dos::writeInt(year);
  dos::endLine();

  dos::writeText("Preis-Code: ");
  dos::writeInt(priceCode);
  dos::writeText(" (");
  dos::writeText(priceTexts[static_cast<std::size_t>(priceCode)]);
  dos::writeText(" DM)");
  dos::endLine();

  dos::writeText("Prüfwert: ");
  dos::writeInt(checkValue);
  dos::endLine();

  dos::writeText("Hersteller-Code: ");
  dos::writeInt(makerCode);
  dos::writeText(" (");
  dos::writeText(makerNames[static_cast<std::size_t>(makerCode)]);
  dos::writeText(")");
  dos::endLine();
}

}  // namespace chipcard
