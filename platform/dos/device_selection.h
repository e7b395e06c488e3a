#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/port_device.h"

namespace dos {

// Which device stands behind the ports, as a program's device variable names it.
struct DeviceSelection {
  enum class Kind { directPort, ppdev, simulated };
  Kind kind = Kind::directPort;
  std::string path;  // the ppdev file or the simulation file
};

// Reads the variable's value: unset, empty or "port" for /dev/port,
// "ppdev:PATH" for a ppdev port, "sim:FILE" for the program's simulated device.
// Returns nothing and sets `error` for any other value.
[[nodiscard]] std::optional<DeviceSelection> parseDeviceSelection(const char* variableName,
                                                                  const char* value,
                                                                  std::string& error);

// Builds the program's simulated device from its file, or sets `error`.
using SimulatedDeviceMaker =
    std::function<std::unique_ptr<PortDevice>(const std::string& file, std::string& error)>;

// Opens the device that the environment variable `variableName` selects.
// Returns nullptr and sets `error` (one line, without the program's name)
// when the value is wrong or the device cannot be opened.
[[nodiscard]] std::unique_ptr<PortDevice> openSelectedDevice(
    const char* variableName, const SimulatedDeviceMaker& makeSimulated, std::string& error);

}  // namespace dos
