#pragma once

#include <memory>
#include <string>

#include "platform/dos/port_device.h"

namespace chipcard {

// The device behind the ports as CHIPCARD_DEVICE selects it: unset or "port"
// for /dev/port, "ppdev:/dev/parportN", or "sim:FILE" for a simulated card
// whose memory FILE holds. Returns nullptr with a one-line `error` that also
// tells how to use a simulated card.
[[nodiscard]] std::unique_ptr<dos::PortDevice> openCardDevice(std::string& error);

}  // namespace chipcard
