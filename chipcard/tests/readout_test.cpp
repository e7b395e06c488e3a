#include "chipcard/readout.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/dos/sim/sim_memory_card.h"

namespace {

// A simulated card that also keeps every value written to the data register.
class RecordingCard final : public dos::PortDevice {
 public:
  explicit RecordingCard(const dos::MemoryCardBits& memory) : card_(memory, chipcard::dataPort) {}
  std::uint8_t inByte(std::uint16_t address) override { return card_.inByte(address); }
  void outByte(std::uint16_t address, std::uint8_t value) override {
    if (address == chipcard::dataPort) written.push_back(value);
    card_.outByte(address, value);
  }
  std::vector<std::uint8_t> written;

 private:
  dos::SimMemoryCard card_;
};

class ReadOut : public ::testing::Test {
 protected:
  void read(const dos::MemoryCardBits& memory) {
    card = std::make_unique<RecordingCard>(memory);
    dos::usePortDevice(card.get());
    chipcard::cardBits.fill(7);
    chipcard::readCard();
    dos::usePortDevice(nullptr);
  }
  std::unique_ptr<RecordingCard> card;
};

TEST_F(ReadOut, WritesTheProtocolsDataRegisterValuesInOrder) {
  read({});
  std::vector<std::uint8_t> expected{0xD5, 0x95};
  for (int i = 0; i < 10; ++i) expected.insert(expected.end(), {0x85, 0x95});
  expected.push_back(0xD5);
  for (int i = 0; i < 128; ++i) expected.insert(expected.end(), {0xC5, 0xD5});
  expected.push_back(0x00);
  EXPECT_EQ(card->written, expected);
}

TEST_F(ReadOut, StoresTheBitsInReverseOrderOfReading) {
  dos::MemoryCardBits memory{};
  memory[0] = true;
  read(memory);
  EXPECT_EQ(chipcard::cardBits[127], 1);
  for (int i = 0; i < 127; ++i) EXPECT_EQ(chipcard::cardBits[static_cast<std::size_t>(i)], 0) << i;

  for (std::size_t k = 0; k < memory.size(); ++k) memory[k] = (k * 7 + k / 5) % 3 == 0;
  read(memory);
  for (std::size_t k = 0; k < memory.size(); ++k)
    EXPECT_EQ(chipcard::cardBits[127 - k], memory[k] ? 1 : 0) << "bit read as number " << k;
}

TEST(ReadBit, TakesAStatusOf80hOrMoreAsOne) {
  // Whatever drives the status register, only its value counts.
  class FixedStatus final : public dos::PortDevice {
   public:
    std::uint8_t status = 0;
    std::uint8_t inByte(std::uint16_t) override { return status; }
    void outByte(std::uint16_t, std::uint8_t) override {}
  } device;
  dos::usePortDevice(&device);
  for (const auto& [status, bit] :
       {std::pair{0x7F, 0}, std::pair{0x80, 1}, std::pair{0xFF, 1}, std::pair{0x00, 0}}) {
    device.status = static_cast<std::uint8_t>(status);
    EXPECT_EQ(chipcard::readBit(), bit) << status;
  }
  dos::usePortDevice(nullptr);
}

}  // namespace
