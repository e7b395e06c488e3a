#include <gtest/gtest.h>

#include <string>

#include "platform/dos/sim/memory_card_file.h"
#include "platform/dos/sim/sim_memory_card.h"
#include "testing/temporary_folder.h"

namespace {

constexpr std::uint16_t data = 0x378;
constexpr std::uint16_t status = 0x379;

std::string bitText(const dos::MemoryCardBits& bits) {
  std::string text;
  for (const bool b : bits) text += b ? '1' : '0';
  return text;
}

dos::MemoryCardBits cardFrom(const std::string& digits) {
  std::string error;
  const auto bits = dos::parseMemoryCard(digits, error);
  EXPECT_TRUE(bits) << error;
  return bits.value_or(dos::MemoryCardBits{});
}

// 1000 0000 0000 ... 0000 0001 0011 0111: easy to tell where a read starts.
const std::string pattern =
    "80000000"
    "00000000"
    "00000000"
    "00000137";

TEST(MemoryCardFile, ReadsBinaryDigitsAcrossWhiteSpace) {
  std::string text = std::string(64, '1') + "\n  \t" + std::string(63, '0') + "1\r\n";
  EXPECT_EQ(bitText(cardFrom(text)), std::string(64, '1') + std::string(63, '0') + "1");
}

TEST(MemoryCardFile, ReadsHexadecimalDigitsMostSignificantBitFirst) {
  EXPECT_EQ(bitText(cardFrom("8000 0000 0000 0000 0000 0000 0000 00aF")),
            "1000" + std::string(116, '0') + "10101111");
}

TEST(MemoryCardFile, RefusesWrongCountsAndCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {std::string(127, '0'), "expected 128 binary or 32 hexadecimal digits, found 127 digits"},
      {std::string(33, 'f'), "expected 128 binary or 32 hexadecimal digits, found 33 digits"},
      {std::string(127, '0') + "2", "128 digits, but not all of them binary ('0' or '1')"},
      {"", "expected 128 binary or 32 hexadecimal digits, found 0 digits"},
      {std::string(31, '0') + "x", "'x' is neither a binary nor a hexadecimal digit"},
      // Bytes that are not printable ASCII are named by their value.
      {std::string(31, '0') + '\0', "byte 00h is neither a binary nor a hexadecimal digit"},
      {"\x1b[2J", "byte 1Bh is neither a binary nor a hexadecimal digit"},
      {"\xC3", "byte C3h is neither a binary nor a hexadecimal digit"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(dos::parseMemoryCard(text, error)) << text;
    EXPECT_EQ(error, message);
  }
}

TEST(MemoryCardFile, AMissingFileIsNamed) {
  const test_support::TemporaryFolder folder;
  const std::string missing = folder.path() + "/missing/karte.txt";  // in a folder never made
  std::string error;
  EXPECT_FALSE(dos::loadMemoryCard(missing, error));
  EXPECT_EQ(error, "cannot open " + missing + ": No such file or directory");
}

// Drives the card as a contact unit would be driven; every helper is one
// step of the protocol, so a test can leave steps out.
class SimulatedCard : public ::testing::Test {
 protected:
  void write(std::uint8_t value) { card.outByte(data, value); }
  void pulse(std::uint8_t low, std::uint8_t high) { write(low), write(high); }
  void powerUpAndReset() {
    write(0xD5);
    write(0x95);
    for (int i = 0; i < 10; ++i) pulse(0x85, 0x95);
    write(0xD5);
  }
  std::string read(int count) {
    std::string bits;
    for (int i = 0; i < count; ++i) {
      bits += card.inByte(status) >= 0x80 ? '1' : '0';
      pulse(0xC5, 0xD5);
    }
    return bits;
  }
  dos::MemoryCardBits memory = cardFrom(pattern);
  dos::SimMemoryCard card{memory, data};
};

TEST_F(SimulatedCard, AfterResetSendsItsBitsInOrderAndStartsOverAfterTheLast) {
  powerUpAndReset();
  EXPECT_EQ(read(130), bitText(memory) + "10");
}

TEST_F(SimulatedCard, AClockPulseDuringResetReturnsToTheFirstBit) {
  powerUpAndReset();
  EXPECT_EQ(read(3), "100");
  write(0x95);
  pulse(0x85, 0x95);
  write(0xD5);
  EXPECT_EQ(read(2), "10");
}

TEST_F(SimulatedCard, WithoutResetTheReadStartsSomewhereElse) {
  write(0xD5);
  EXPECT_NE(read(128), bitText(memory));
}

TEST_F(SimulatedCard, WithoutSupplySendsNothing) {
  memory.fill(true);
  card = dos::SimMemoryCard(memory, data);
  powerUpAndReset();
  for (const int unpowered : {0x00, 0x55, 0xD4, 0x81}) {
    write(static_cast<std::uint8_t>(unpowered));
    EXPECT_EQ(card.inByte(status), 0) << unpowered;
  }
}

TEST_F(SimulatedCard, AnswersOnlyAtItsOwnRegisters) {
  memory.fill(true);
  card = dos::SimMemoryCard(memory, data);
  card.outByte(0x278, 0xD5);
  EXPECT_EQ(card.inByte(status), 0) << "a write to another port must not power the card";
  EXPECT_EQ(card.inByte(0x279), 0xFF);
  powerUpAndReset();
  EXPECT_EQ(card.inByte(status), 0x80);
}

}  // namespace
