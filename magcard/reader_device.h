#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/dos/port_device.h"
#include "platform/dos/sim/stripe_encoding.h"

namespace magcard {

// The device behind the ports as MAGCARD_DEVICE selects it: unset or "port"
// for /dev/port, "ppdev:/dev/parportN", "sim:FILE" for a simulated reader
// that plays the swipes of FILE in the configured character set and holds the
// keyboard while a swipe plays, or "audio:FILE" for one that plays the swipes
// of a recording (see audio_reader.h). Call after configure(). Returns nullptr
// with a one-line `error` that also tells how to use the simulated reader.
[[nodiscard]] std::unique_ptr<dos::PortDevice> openReaderDevice(std::string& error);

// A simulated reader that plays `swipes` one per card, holding the keyboard
// while a swipe plays.
[[nodiscard]] std::unique_ptr<dos::PortDevice> playingReader(std::vector<dos::StripeBits> swipes);

// The character set that configure() chose, as the simulated reader encodes
// the track texts of a swipe file in it.
[[nodiscard]] const dos::StripeCharacterSet& configuredCharacterSet();

}  // namespace magcard
