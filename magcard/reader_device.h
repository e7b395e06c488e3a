#pragma once

#include "port_device.h"

#include <memory>
#include <string>

namespace magcard {

// The device behind the ports as MAGCARD_DEVICE selects it: unset or "port"
// for /dev/port, "ppdev:/dev/parportN", "sim:FILE" for a simulated reader
// that plays the swipes of FILE in the configured character set and holds the
// keyboard while a swipe plays, or "audio:FILE" for one that plays the swipes
// of a recording (see audio_reader.h). Call after configure(). Returns nullptr
// with a one-line `error` that also tells how to use the simulated reader.
[[nodiscard]] std::unique_ptr<dos::PortDevice> openReaderDevice(std::string& error);

}  // namespace magcard
