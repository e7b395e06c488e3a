#include "chipcard/card_device.h"

#include "chipcard/readout.h"
#include "platform/dos/device_selection.h"
#include "platform/dos/sim/sim_memory_card.h"

namespace chipcard {

std::unique_ptr<dos::PortDevice> openCardDevice(std::string& error) {
  const auto simulatedCard = [](const std::string& file,
                                std::string& why) -> std::unique_ptr<dos::PortDevice> {
    const auto memory = dos::loadMemoryCard(file, why);
    if (!memory) return nullptr;
    return std::make_unique<dos::SimMemoryCard>(*memory, dataPort);
  };
  auto device = dos::openSelectedDevice("CHIPCARD_DEVICE", simulatedCard, error);
  if (!device)
    error +=
        "; to read a simulated card, set CHIPCARD_DEVICE=sim:FILE with a card file "
        "(128 binary or 32 hexadecimal digits, see samples/chipcard/)";
  return device;
}

}  // namespace chipcard
