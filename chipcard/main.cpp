// chipcard: reads a memory chip card once and prints what it holds.

#include <cstdio>
#include <string>

#include "chipcard/card_device.h"
#include "chipcard/json_report.h"
#include "chipcard/options.h"
#include "chipcard/readout.h"
#include "chipcard/repeated_reads.h"
#include "chipcard/report.h"
#include "platform/command_line/message_text.h"
#include "platform/dos/console.h"
#include "platform/dos/ignored_options.h"
#include "platform/dos/resource_limits.h"
#include "platform/dos/usage.h"
#include "platform/startup/standard_streams.h"
#include "platform/startup/version.h"

namespace {

std::string usage() {
  chipcard::Options options;
  return "usage: chipcard\n"
         "       chipcard [--json] [--reads N]\n"
         "\n"
         "Reads the 128-bit memory chip card in the contact unit on the first parallel\n"
         "port (378h/379h) once and prints its raw bits, remaining value, serial number,\n"
         "month, year, price code, check value and manufacturer.\n"
         "\n" +
         chipcard::optionTable(options).help() +
         "An option's value may also follow an equals sign (--reads=5). Other words\n"
         "are ignored; those beginning with -- are named on the standard error stream.\n"
         "\n"
         "CHIPCARD_DEVICE chooses what stands behind the port:\n"
         "  unset or port        the port itself through /dev/port (x86, needs root)\n"
         "  ppdev:/dev/parportN  the port through the Linux ppdev driver\n"
         "  sim:FILE             a simulated card holding FILE: 128 binary or 32\n"
         "                       hexadecimal digits in the order the card sends them\n";
}

}  // namespace

int main(int argc, char** argv) {
  startup::openClosedStandardStreams();
  dos::reportResourceLimits("chipcard");
  if (dos::asksForHelp(argc, argv)) return dos::writeUsage("chipcard", usage().c_str());
  if (startup::asksForVersion(argc, argv)) return startup::writeVersion("chipcard") ? 0 : 1;

  chipcard::Options options;
  std::string error;
  if (!chipcard::parseOptions(argc, argv, options, error)) {
    command_line::reportUsageError("chipcard", error);
    return 2;
  }
  dos::noteIgnoredOptions("chipcard", options.ignored, true);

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
