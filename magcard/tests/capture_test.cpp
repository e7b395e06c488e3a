#include "magcard/capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "magcard/configuration.h"
#include "platform/dos/console.h"
#include "platform/dos/keyboard_gate.h"
#include "platform/dos/port_device.h"
#include "testing/console_session.h"

namespace {

// A status register that shows one value per poll, and a keyboard that stays
// quiet until the last value has been read, then offers the piped input.
class PolledStatus final : public dos::PortDevice, public dos::KeyboardGate {
 public:
  explicit PolledStatus(std::vector<std::uint8_t> statuses) : statuses_(std::move(statuses)) {}

  std::uint8_t inByte(std::uint16_t address) override {
    EXPECT_EQ(address, magcard::statusPort);
    ++polls;
    if (next_ < statuses_.size()) return statuses_[next_++];
    return statuses_.empty() ? 0x40 : statuses_.back();
  }
  void outByte(std::uint16_t, std::uint8_t) override {}
  [[nodiscard]] bool holdsKeys() const override { return next_ < statuses_.size(); }
  void keysTaken() override {}

  std::size_t polls = 0;

 private:
  std::vector<std::uint8_t> statuses_;
  std::size_t next_ = 0;
};

class Capture : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* const argv[] = {"magcard"};
    magcard::configure(1, argv);
  }
  void TearDown() override {
    dos::setKeyboardGate(nullptr);
    dos::usePortDevice(nullptr);
  }

  // Runs one capture on `statuses` with `keys` as the standard input.
  bool capture(std::vector<std::uint8_t> statuses, const std::string& keys = "\n") {
    device = std::make_unique<PolledStatus>(std::move(statuses));
    dos::usePortDevice(device.get());
    dos::setKeyboardGate(device.get());
    console.setKeys(keys);
    return magcard::capture();
  }

  static std::string stored(
      const magcard::OneBasedArray<std::uint8_t, magcard::captureCapacity>& bits) {
    std::string text;
    for (int i = 1; i < magcard::sampleCount; ++i) text += static_cast<char>('0' + bits[i]);
    return text;
  }

  std::unique_ptr<PolledStatus> device;
  test_support::ConsoleSession console;
};

TEST_F(Capture, StoresTheDataBitAtEveryFallingClockEdge) {
  // Bit 6 is the clock, bit 7 the data; only 1 -> 0 of the clock stores.
  EXPECT_TRUE(capture({0xC0, 0x80, 0x80, 0x40, 0x00, 0xC0, 0x40, 0x40, 0x80}));
  EXPECT_EQ(magcard::sampleCount, 4);
  EXPECT_EQ(stored(magcard::dataBits), "101");
  EXPECT_EQ(stored(magcard::clockBits), "000");
}

TEST_F(Capture, AClockLowAtTheFirstPollIsAnEdge) {
  EXPECT_TRUE(capture({0x00}));
  EXPECT_EQ(magcard::sampleCount, 2);
  EXPECT_EQ(stored(magcard::dataBits), "0");
}

TEST_F(Capture, AClockThatNeverFallsStoresNothingAndClearsTheLastSwipe) {
  EXPECT_TRUE(capture({0xC0, 0x80, 0xC0, 0x80}));
  EXPECT_EQ(magcard::sampleCount, 3);
  EXPECT_TRUE(capture({0xC0, 0xC0, 0x40}));
  EXPECT_EQ(magcard::sampleCount, 1);
  EXPECT_EQ(magcard::dataBits[1], 0);
  EXPECT_EQ(magcard::dataBits[2], 0);
}

TEST_F(Capture, EdgesBeyondTheBufferAreCountedOutNotStored) {
  std::vector<std::uint8_t> statuses;
  for (int edge = 0; edge < 3500; ++edge) {
    const std::uint8_t data = edge % 7 == 0 ? 0x80 : 0x00;
    statuses.insert(statuses.end(), {static_cast<std::uint8_t>(data | 0x40), data});
  }
  EXPECT_TRUE(capture(statuses));
  EXPECT_EQ(magcard::sampleCount, magcard::captureCapacity + 1);
  EXPECT_EQ(device->polls, statuses.size()) << "sampling goes on until the key";
  const std::string bits = stored(magcard::dataBits);
  for (int i = 0; i < magcard::captureCapacity; ++i)
    ASSERT_EQ(bits[static_cast<std::size_t>(i)], i % 7 == 0 ? '1' : '0') << i;
}

TEST_F(Capture, TakesTheWholeLineThatTheKeyBegan) {
  EXPECT_TRUE(capture({0x40, 0x00}, "xyz\nE"));
  EXPECT_EQ(dos::readKey(), 'E');
}

TEST_F(Capture, ReportsTheEndOfInput) {
  EXPECT_FALSE(capture({0x40, 0x00}, ""));
  EXPECT_EQ(magcard::sampleCount, 2) << "what was sampled still counts";
}

}  // namespace
