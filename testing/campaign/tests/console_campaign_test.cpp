// The generated campaign of command lines against the console programs:
// heapdemo, chipcard, magcard, magcard-decode and magcard-signal. The test
// command runs a few sets of each; CAMPAIGN_SETS (and CAMPAIGN_SEED) ask for
// more, as scripts/option-campaign does.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "testing/campaign/option_campaign.h"
#include "testing/temporary_folder.h"

namespace {

using namespace test_support;
using namespace std::chrono_literals;

const int sets = campaignSets();
const std::uint32_t seed = campaignSeed();

// The files the programs are given: a card, swipes, a recording, raw samples, typed lines.
class ConsoleCampaign : public ::testing::Test {
 protected:
  void expectNoFindings(const CampaignProgram& program) {
    const auto before = entriesHere();
    for (const CampaignFinding& finding : runCampaign(program, sets, seed, 20s))
      ADD_FAILURE() << program.name << " " << shownWords(finding.words) << ": " << finding.fault;
    EXPECT_EQ(entriesHere(), before) << "the runs leave nothing where the tests run";
  }
  static std::set<std::string> entriesHere() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
      names.insert(entry.path().filename().string());
    return names;
  }
  const TemporaryFolder folder;
  const std::string samples = std::string(SAMPLES_DIR);
  const std::string card = samples + "/chipcard/12-dm-card-3-dm-40-left.txt";
  const std::string swipes =
      folder.write("swipes.txt", ";672850010517123456=028121?\nraw:0101\n\n");
  const std::string recording = samples + "/magcard/ec-card-track-2-code-672.wav";
  const std::string typed = folder.write("typed.txt", "%B4000123412341234^DOE/J^2912101?;1?\n");
};

TEST_F(ConsoleCampaign, Heapdemo) {
  expectNoFindings({"heapdemo",
                    HEAPDEMO_PROGRAM,
                    {{"--help", {}}},
                    {"-h", "fast"},
                    {},
                    "",
                    {0, 1, 3},
                    {"Assertion failed: _heapdbg_membalance==0L, file heapdemo/heapdemo.cpp, "
                     "line 43\n\r\nabnormal program termination\r\n"}});
}

TEST_F(ConsoleCampaign, Chipcard) {
  expectNoFindings({"chipcard",
                    CHIPCARD_PROGRAM,
                    {{"--json", {}}, {"--reads", {"1", "5", "10000", "10001"}}, {"--help", {}}},
                    {"-h", "l2"},
                    {"CHIPCARD_DEVICE=sim:" + card},
                    "",
                    {0, 1, 2},
                    {}});
}

TEST_F(ConsoleCampaign, Magcard) {
  expectNoFindings({"magcard",
                    MAGCARD_PROGRAM,
                    {},
                    {"l1", "l2", "lh", "c5", "c7", "L1", "C7", "Lh", "--help"},
                    {"MAGCARD_DEVICE=sim:" + swipes, "MAGCARD_SAVE=" + folder.path() + "/rec"},
                    "\n\n\n\n\n\n\n\n\ne",
                    {0, 1},
                    {}});
}

TEST_F(ConsoleCampaign, MagcardDecode) {
  const std::string pcm = folder.write("samples.pcm", std::string(9600, '\0'));
  expectNoFindings({"magcard-decode",
                    MAGCARD_DECODE_PROGRAM,
                    {{"--json", {}},
                     {"--reveal", {}},
                     {"--help", {}},
                     {"--rate", {"48000", "8000", "768000", "7999", "768001", "44.1k"}},
                     {"--channel", {"1", "2", "1024", "1025"}},
                     {"--pcm", {"-", pcm, "missing/file", folder.path()}},
                     {"--text", {"-", typed, "missing/file", folder.path()}}},
                    {recording, swipes, typed, "missing/file", folder.path(), "/dev/null"},
                    {},
                    ";1234?\n",
                    {0, 1, 2, 3},
                    {}});
}

TEST_F(ConsoleCampaign, MagcardSignal) {
  expectNoFindings({"magcard-signal",
                    MAGCARD_SIGNAL_PROGRAM,
                    {{"--out",
                      {folder.path() + "/out.wav", folder.path(), "/dev/full",
                       folder.path() + "/missing/out.wav"}},
                     {"--rate", {"48000", "8000", "768000", "7999"}},
                     {"--cell", {"32", "2", "1.5", "200"}},
                     {"--speed-variation", {"0", "0.3", "1.8", "1.9"}},
                     {"--snr", {"20", "-20", "200", "201"}},
                     {"--seed", {"1", "4294967295", "4294967296"}},
                     {"--backward", {}},
                     {"--help", {}}},
                    {";1?", "%A?", "raw:0101", "raw:012", "\x01", ";672850010517123456=028121?"},
                    {},
                    "",
                    {0, 1, 2},
                    {}});
}

}  // namespace
