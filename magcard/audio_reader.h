#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/port_device.h"

namespace magcard {

// The file of a device value "audio:FILE", nothing for any other value.
[[nodiscard]] std::optional<std::string> audioFileOf(std::string_view deviceValue);

// A simulated reader that plays the swipes decoded from a recording of a
// magnetic head (one per burst of signal), as it plays the "raw:" lines of a
// swipe file, and holds the keyboard while a swipe plays. Returns nullptr with
// a one-line `error` when the file cannot be read or holds no swipe.
[[nodiscard]] std::unique_ptr<dos::PortDevice> openAudioReader(const std::string& file,
                                                               std::string& error);

}  // namespace magcard
