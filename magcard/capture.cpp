#include "magcard/capture.h"

#include "magcard/configuration.h"
#include "platform/dos/console.h"
#include "platform/dos/port_device.h"

namespace magcard {

OneBasedArray<std::uint8_t, captureCapacity> clockBits;
OneBasedArray<std::uint8_t, captureCapacity> dataBits;
std::int16_t sampleCount = 0;

void supplyOn() { dos::portOut(dataPort, 0x0F); }
void supplyOff() { dos::portOut(dataPort, 0x00); }

bool capture() {
  sampleCount = 0;
  clockBits.fill(0);
  dataBits.fill(0);

  int next = 1;
  std::uint8_t previousClock = 1;
  do {
    // Held off only for one read and store, so that no sample is split.
    dos::interruptsOff();
    const std::uint8_t status = dos::portIn(statusPort);
    const auto data = static_cast<std::uint8_t>((status & 0x80) >> 7);
    const auto clock = static_cast<std::uint8_t>((status & 0x40) >> 6);
    if (previousClock > clock && next <= captureCapacity) {
      clockBits[next] = clock;
      dataBits[next] = data;
      ++next;
    }
    previousClock = clock;
    dos::interruptsOn();
  } while (!dos::keyPressed());

  // The key that ended the sampling belongs to the line the user closes with Return.
  const bool inputGoesOn = dos::skipLine();
  sampleCount = static_cast<std::int16_t>(next);
  return inputGoesOn;
}

}  // namespace magcard
