#include "magcard/configuration.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct CommandLineCase {
  const char* name;
  std::vector<const char*> words;
  std::uint16_t dataPort;
  std::uint16_t statusPort;
  int bitsPerChar;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, ChoosesPortAndCharacterSet) {
  std::vector<const char*> argv{"magcard"};
  argv.insert(argv.end(), GetParam().words.begin(), GetParam().words.end());
  // Start from the other port and set, so that the defaults must be set anew.
  const char* const other[] = {"magcard", "l2", "c7"};
  magcard::configure(3, other);

  magcard::configure(static_cast<int>(argv.size()), argv.data());
  EXPECT_EQ(magcard::dataPort, GetParam().dataPort);
  EXPECT_EQ(magcard::statusPort, GetParam().statusPort);
  EXPECT_EQ(magcard::bitsPerChar, GetParam().bitsPerChar);
}

INSTANTIATE_TEST_SUITE_P(
    , CommandLine,
    ::testing::Values(CommandLineCase{"None", {}, 0x378, 0x379, 5},
                      CommandLineCase{"LhC7", {"lh", "c7"}, 0x3BC, 0x3BD, 7},
                      CommandLineCase{"UpperC7L2", {"C7", "L2"}, 0x278, 0x279, 7},
                      CommandLineCase{"UpperL2C7", {"L2", "C7"}, 0x278, 0x279, 7},
                      CommandLineCase{"UpperLH", {"LH"}, 0x3BC, 0x3BD, 5},
                      CommandLineCase{"L1C5", {"l1", "c5"}, 0x378, 0x379, 5},
                      CommandLineCase{"ThreeWordsAreIgnored", {"l2", "c7", "lh"}, 0x378, 0x379, 5},
                      CommandLineCase{"MixedCaseIsNotRecognised", {"Lh"}, 0x378, 0x379, 5},
                      CommandLineCase{"OtherWordsAreIgnored", {"--help", "c7"}, 0x378, 0x379, 7},
                      CommandLineCase{"TheLaterWordWins", {"l2", "lh"}, 0x3BC, 0x3BD, 5},
                      CommandLineCase{"TheLaterSetWins", {"c7", "C5"}, 0x378, 0x379, 5}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(CharacterSets, CarryTheirBaseAndSentinelValues) {
  const char* const sevenBit[] = {"magcard", "c7"};
  magcard::configure(2, sevenBit);
  EXPECT_EQ(std::vector<int>({magcard::asciiBase, magcard::startSentinel, magcard::endSentinel}),
            std::vector<int>({32, 81, 124}));
  const char* const fiveBit[] = {"magcard"};
  magcard::configure(1, fiveBit);
  EXPECT_EQ(std::vector<int>({magcard::asciiBase, magcard::startSentinel, magcard::endSentinel}),
            std::vector<int>({48, 26, 31}));
}

}  // namespace
