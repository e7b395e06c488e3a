#include "platform/dos/device_selection.h"

#include <cstdlib>
#include <string_view>

#include "platform/dos/dev_port_device.h"
#include "platform/dos/ppdev_device.h"

namespace dos {

std::optional<DeviceSelection> parseDeviceSelection(const char* variableName, const char* value,
                                                    std::string& error) {
  const std::string_view text = value == nullptr ? std::string_view() : std::string_view(value);
  if (text.empty() || text == "port") return DeviceSelection{DeviceSelection::Kind::directPort, {}};
  for (const auto& [prefix, kind] :
       {std::pair{std::string_view("ppdev:"), DeviceSelection::Kind::ppdev},
        std::pair{std::string_view("sim:"), DeviceSelection::Kind::simulated}}) {
    if (text.starts_with(prefix) && text.size() > prefix.size())
      return DeviceSelection{kind, std::string(text.substr(prefix.size()))};
  }
  error = std::string(variableName) + "=" + std::string(text) +
          " names no device (use port, ppdev:/dev/parportN or sim:FILE)";
  return std::nullopt;
}

std::unique_ptr<PortDevice> openSelectedDevice(const char* variableName,
                                               const SimulatedDeviceMaker& makeSimulated,
                                               std::string& error) {
  const auto selection = parseDeviceSelection(variableName, std::getenv(variableName), error);
  if (!selection) return nullptr;
  switch (selection->kind) {
    case DeviceSelection::Kind::directPort: return DevPortDevice::open(error);
    case DeviceSelection::Kind::ppdev: return PpdevDevice::open(selection->path, error);
    case DeviceSelection::Kind::simulated: return makeSimulated(selection->path, error);
  }
  return nullptr;
}

}  // namespace dos
