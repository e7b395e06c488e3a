// chipcard --json and --reads N: the report's fields for scripts, and read-outs
// compared so that a flaky contact shows.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chipcard/readout.h"
#include "chipcard/repeated_reads.h"
#include "platform/dos/sim/sim_memory_card.h"
#include "testing/console_session.h"
#include "testing/program_run.h"

namespace {

using test_support::ProgramRun;

const std::string card =
    std::string("CHIPCARD_DEVICE=sim:") + SAMPLES_DIR + "/chipcard/12-dm-card-3-dm-40-left.txt";

ProgramRun chipcardRun(const std::vector<std::string>& words) {
  return test_support::runProgram(CHIPCARD_PROGRAM, words, {card});
}

TEST(ChipcardJson, HoldsTheFieldsOfTheReport) {
  const ProgramRun plain = chipcardRun({});
  const ProgramRun run = chipcardRun({"--json"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  ASSERT_EQ(run.output.back(), '\n');
  ASSERT_EQ(run.output.find('\n'), run.output.size() - 1) << "one line";
  const auto report = nlohmann::json::parse(run.output);
  // The two raw lines of the plain report, one after the other.
  const std::string rawLines = plain.output.substr(plain.output.find(":\n") + 2, 2 * 65);
  EXPECT_EQ(report["raw_bits"], rawLines.substr(0, 64) + rawLines.substr(65, 64));
  EXPECT_EQ(report["remaining_value_pfennig"], 340);
  EXPECT_EQ(report["serial_number"], "12047");
  EXPECT_EQ(report["month"], 6);
  EXPECT_EQ(report["year"], 94);
  EXPECT_EQ(report["price_code"], 5);
  EXPECT_EQ(report["price_text"], "12,00");
  EXPECT_EQ(report["check_value"], 9);
  EXPECT_EQ(report["manufacturer_code"], 0);
  EXPECT_EQ(report["manufacturer_name"], "Orga Kartensysteme");
  EXPECT_FALSE(report.contains("reads"));
}

TEST(ChipcardReads, AgreeingReadOutsFollowTheReport) {
  const ProgramRun plain = chipcardRun({});
  const ProgramRun run = chipcardRun({"--reads", "5"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, plain.output + "Lesungen: 5, alle gleich\n");
  const auto report = nlohmann::json::parse(chipcardRun({"--reads", "3", "--json"}).output);
  EXPECT_EQ(report["reads"], 3);
  EXPECT_EQ(report["reads_agree"], true);
  EXPECT_EQ(report["differing_bits"], nlohmann::json::array());
}

TEST(ChipcardReads, TakeTheirCountAfterAnEqualsSignToo) {
  const ProgramRun spaced = chipcardRun({"--reads", "5"});
  const ProgramRun attached = chipcardRun({"--reads=5"});
  EXPECT_EQ(attached.exitCode, 0);
  EXPECT_EQ(attached.errors, "");
  EXPECT_EQ(attached.output, spaced.output);
  EXPECT_EQ(nlohmann::json::parse(chipcardRun({"--json", "--reads=4"}).output)["reads"], 4);
}

// Other words are ignored as they always were; those beginning with "--" are
// named in one line, so that no one believes the card was read as asked.
TEST(ChipcardReads, IgnoredOptionsAreNamedInOneLine) {
  const ProgramRun plain = chipcardRun({});
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"l2", "-x"}, ""},
      {{"--reeds", "5"}, "chipcard: --reeds not understood, ignored (see chipcard --help)\n"},
      {{"--json=no", "--verbose"},
       "chipcard: --json=no, --verbose not understood, ignored (see chipcard --help)\n"},
  };
  for (const auto& [words, note] : cases) {
    const ProgramRun run = chipcardRun(words);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, plain.output);
    EXPECT_EQ(run.errors, note);
  }
}

TEST(ChipcardReads, ABadCountIsOneLineAndExitCode2) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{"--reads"},
                                                {"--reads", "0"},
                                                {"--reads", "x"},
                                                {"--reads", "10001"},
                                                {"--reads", "3 "},
                                                {"--reads="},
                                                {"--reads=0"}}) {
    const ProgramRun run = chipcardRun(words);
    EXPECT_EQ(run.exitCode, 2) << words.back();
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(
        run.errors,
        "chipcard: --reads takes a number of read-outs from 1 to 10000 (see chipcard --help)\n");
  }
}

// A card whose contact fails once: on its second read-out, the bits read at
// the given positions of the reading come back inverted.
class FlakyCard final : public dos::PortDevice {
 public:
  FlakyCard(const dos::MemoryCardBits& memory, std::vector<int> flakyReads)
      : card_(memory, chipcard::dataPort), flakyReads_(std::move(flakyReads)) {}
  std::uint8_t inByte(std::uint16_t address) override {
    const std::uint8_t status = card_.inByte(address);
    const bool flaky = readOut_ == 2 && std::find(flakyReads_.begin(), flakyReads_.end(),
                                                  bitRead_) != flakyReads_.end();
    ++bitRead_;
    return flaky ? static_cast<std::uint8_t>(status ^ 0x80) : status;
  }
  void outByte(std::uint16_t address, std::uint8_t value) override {
    if (value == 0x95) {  // reset held: a new read-out begins
      if (bitRead_ != 0 || readOut_ == 0) ++readOut_;
      bitRead_ = 0;
    }
    card_.outByte(address, value);
  }

 private:
  dos::SimMemoryCard card_;
  std::vector<int> flakyReads_;
  int readOut_ = 0;
  int bitRead_ = 0;
};

TEST(ChipcardReads, NameTheBitsWhereReadOutsDifferAndKeepTheFirst) {
  dos::MemoryCardBits memory{};
  for (std::size_t i = 0; i < memory.size(); i += 3) memory[i] = true;
  // The bit read k-th lands in cardBits[127 - k].
  FlakyCard flaky(memory, {0, 10});
  dos::usePortDevice(&flaky);
  const chipcard::ReadsAgreement agreement = chipcard::readCardTimes(3);
  dos::usePortDevice(nullptr);
  EXPECT_EQ(agreement.reads, 3);
  EXPECT_FALSE(agreement.agree());
  EXPECT_EQ(agreement.differingBits, (std::vector<int>{117, 127}));
  for (std::size_t k = 0; k < memory.size(); ++k)
    EXPECT_EQ(chipcard::cardBits[127 - k], memory[k] ? 1 : 0) << k;

  test_support::ConsoleSession console;
  chipcard::printAgreement(agreement);
  EXPECT_EQ(console.written(), "Lesungen: 3, verschieden an Bit 117, 127\n");
}

}  // namespace
