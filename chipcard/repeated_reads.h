#pragma once

#include <vector>

// Reading the card more than once, so that a flaky contact shows before a
// value is trusted.
namespace chipcard {

struct ReadsAgreement {
  int reads = 0;
  std::vector<int> differingBits;  // indices of cardBits where the reads did not all agree

  [[nodiscard]] bool agree() const { return differingBits.empty(); }
};

// Runs readCard `reads` times (at least once) and leaves cardBits as the
// first read-out gave them.
[[nodiscard]] ReadsAgreement readCardTimes(int reads);

// One line after the report: how many read-outs, and whether they agree.
void printAgreement(const ReadsAgreement& agreement);

}  // namespace chipcard
