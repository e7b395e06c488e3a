// chipcard: reads a memory chip card once and prints what it holds.

#include <cstdio>

#include "chipcard/card_device.h"
#include "chipcard/json_report.h"
#include "chipcard/options.h"
#include "chipcard/readout.h"
#include "chipcard/repeated_reads.h"
#include "chipcard/report.h"
#include "platform/dos/console.h"
#include "platform/dos/option_words.h"
#include "platform/dos/resource_limits.h"
#include "platform/dos/usage.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

namespace {

constexpr const char* usage =
    "usage: chipcard\n"
    "       chipcard [--json] [--reads N]\n"
    "\n"
    "Reads the 128-bit memory chip card in the contact unit on the first parallel\n"
    "port (378h/379h) once and prints its raw bits, remaining value, serial number,\n"
    "month, year, price code, check value and manufacturer.\n"
    "\n"
    "  --json     the same fields as one JSON object on one line\n"
    "  --reads N  reads the card N times and says whether all read-outs agree\n"
    "             (and at which bits they differ); exit code 1 when they do not\n"
    "An option's value may also follow an equals sign (--reads=5). Other words\n"
    "are ignored; those beginning with -- are named on the standard error stream.\n"
    "\n"
    "CHIPCARD_DEVICE chooses what stands behind the port:\n"
    "  unset or port        the port itself through /dev/port (x86, needs root)\n"
    "  ppdev:/dev/parportN  the port through the Linux ppdev driver\n"
    "  sim:FILE             a simulated card holding FILE: 128 binary or 32\n"
    "                       hexadecimal digits in the order the card sends them\n";

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("chipcard");
  if (dos::asksForHelp(argc, argv)) return dos::writeUsage("chipcard", usage);
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("chipcard") ? 0 : 1;

  const auto options = chipcard::parseOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "chipcard: %s\n", options.error.c_str());
    return 2;
  }
  dos::noteIgnoredOptions("chipcard", options.ignored, true);

  std::string error;
  const auto device = chipcard::openCardDevice(error);
  if (!device) {
    std::fprintf(stderr, "chipcard: %s\n", error.c_str());
    return 1;
  }
  dos::usePortDevice(device.get());

  chipcard::fillTables();
  const auto agreement = chipcard::readCardTimes(options.reads);
  chipcard::decodeCard();
  if (options.json) {
    chipcard::printJsonReport(options.readsGiven ? &agreement : nullptr);
  } else {
    chipcard::printReport();
    if (options.readsGiven) chipcard::printAgreement(agreement);
  }
  const bool shown = dos::flushOutput(error);
  dos::usePortDevice(nullptr);
  if (!shown) {
    std::fprintf(stderr, "chipcard: cannot write the report: %s\n", error.c_str());
    return 1;
  }
  return agreement.agree() ? 0 : 1;
}
