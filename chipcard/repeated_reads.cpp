#include "chipcard/repeated_reads.h"

#include <algorithm>

#include "chipcard/readout.h"
#include "platform/dos/console.h"

namespace chipcard {

ReadsAgreement readCardTimes(int reads) {
  ReadsAgreement agreement{std::max(reads, 1), {}};
  readCard();
  const auto first = cardBits;
  std::vector<bool> differs(first.size(), false);
  for (int r = 1; r < agreement.reads; ++r) {
    readCard();
    for (std::size_t i = 0; i < first.size(); ++i)
      if (cardBits[i] != first[i]) differs[i] = true;
  }
  cardBits = first;
  for (std::size_t i = 0; i < differs.size(); ++i)
    if (differs[i]) agreement.differingBits.push_back(static_cast<int>(i));
  return agreement;
}

void printAgreement(const ReadsAgreement& agreement) {
  dos::writeText("Lesungen: ");
  dos::writeInt(agreement.reads);
  if (agreement.agree()) {
    dos::writeText(", alle gleich");
  } else {
    dos::writeText(", verschieden an Bit ");
    for (std::size_t i = 0; i < agreement.differingBits.size(); ++i) {
      if (i > 0) dos::writeText(", ");
      dos::writeInt(agreement.differingBits[i]);
    }
  }
  dos::endLine();
}

}  // namespace chipcard
