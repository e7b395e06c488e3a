// chipcard: reads a memory chip card once and prints what it holds.

#include "card_device.h"
#include "console.h"
#include "readout.h"
#include "report.h"

#include <cstdio>

int main()
{
    std::string error;
    const auto device = chipcard::openCardDevice(error);
    if (!device) {
        std::fprintf(stderr, "chipcard: %s\n", error.c_str());
        return 1;
    }
    dos::usePortDevice(device.get());

    chipcard::fillTables();
    chipcard::readCard();
    chipcard::decodeCard();
    chipcard::printReport();
    std::fflush(stdout);
    dos::usePortDevice(nullptr);
    return 0;
}
