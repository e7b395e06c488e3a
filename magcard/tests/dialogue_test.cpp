#include "magcard/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "magcard/configuration.h"
#include "platform/dos/port_device.h"
#include "testing/console_session.h"

namespace {

// A port without a reader: the clock input stays high. Keeps what is written
// to the data register.
class EmptyPort final : public dos::PortDevice {
 public:
  std::uint8_t inByte(std::uint16_t) override { return 0x40; }
  void outByte(std::uint16_t address, std::uint8_t value) override {
    EXPECT_EQ(address, magcard::dataPort);
    written.push_back(value);
  }
  std::vector<std::uint8_t> written;
};

// Runs the dialogue on the port l2 with `keys` as the standard input.
struct DialogueRun {
  std::vector<std::uint8_t> written;
  std::string output;
};

DialogueRun runDialogue(const std::string& keys) {
  const char* const argv[] = {"magcard", "l2"};
  magcard::configure(2, argv);
  EmptyPort port;
  dos::usePortDevice(&port);
  test_support::ConsoleSession console(keys);
  magcard::runDialogue();
  dos::usePortDevice(nullptr);
  return {port.written, console.written()};
}

const std::string notRead =
    "\nBitte die Magnetkarte durchziehen und dann <RETURN> drücken"
    "\nKARTE konnte nicht gelesen werden\n`E`NDE   |  WEITER <Return>\n";

TEST(Dialogue, SuppliesTheReaderUntilTheUserEnds) {
  const std::pair<std::string, std::string> cases[] = {
      {"\nE", notRead + "\n"},
      {"\ne", notRead + "\n"},
      {"\nx\ne", notRead + notRead + "\n"},  // any other key goes on
      {"", "\nBitte die Magnetkarte durchziehen und dann <RETURN> drücken\n"},
  };
  for (const auto& [keys, output] : cases) {
    const DialogueRun run = runDialogue(keys);
    EXPECT_EQ(run.written, (std::vector<std::uint8_t>{0x0F, 0x00})) << "keys: " << keys;
    EXPECT_EQ(run.output, output) << "keys: " << keys;
  }
}

}  // namespace
