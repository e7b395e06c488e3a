#pragma once

#include "chipcard/repeated_reads.h"

// The report's fields as one JSON object on one line, for scripts.
namespace chipcard {

// Writes the fields of the last decodeCard and, when `agreement` is given,
// whether the read-outs agreed.
void printJsonReport(const ReadsAgreement* agreement);

}  // namespace chipcard
