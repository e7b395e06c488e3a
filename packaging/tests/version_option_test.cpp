// --version in every program: the answer, an output that does not take it, and
// the programs that ignore other words ignoring it among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/startup/version.h"
#include "testing/program_run.h"
#include "testing/temporary_folder.h"

namespace {

using test_support::ProgramRun;
using test_support::RunConditions;

struct Program {
  const char* name;
  const char* path;
  int exitCodeWhenTheOutputFails;
};

const Program programs[] = {
    {"formix", FORMIX_PATH, 1},
    {"formix-run", FORMIX_RUN_PATH, 2},
    {"formix-sweep", FORMIX_SWEEP_PATH, 2},
    {"formix-plot", FORMIX_PLOT_PATH, 2},
    {"heapdemo", HEAPDEMO_PATH, 1},
    {"magcard", MAGCARD_PATH, 1},
    {"magcard-decode", MAGCARD_DECODE_PATH, 1},
    {"magcard-signal", MAGCARD_SIGNAL_PATH, 1},
    {"chipcard", CHIPCARD_PATH, 1},
};

// Without a display or a device: --version needs neither.
RunConditions bare() {
  RunConditions conditions;
  conditions.unsetVariables = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
  return conditions;
}

TEST(VersionOption, EveryProgramAnswersWithItsNameAndTheRelease) {
  for (const Program& program : programs) {
    const ProgramRun run = test_support::runProgram(program.path, {"--version"}, {}, "", bare());
    EXPECT_EQ(run.exitCode, 0) << program.name << ": " << run.errors;
    EXPECT_EQ(run.output, startup::versionText(program.name));
    EXPECT_EQ(run.errors, "") << program.name;
  }
}

TEST(VersionOption, AnOutputThatDoesNotTakeItIsOneLineAndAFailure) {
  RunConditions full = bare();
  full.outputFile = "/dev/full";
  for (const Program& program : programs) {
    const ProgramRun run = test_support::runProgram(program.path, {"--version"}, {}, "", full);
    EXPECT_EQ(run.exitCode, program.exitCodeWhenTheOutputFails) << program.name;
    EXPECT_EQ(run.errors,
              std::string(program.name) + ": cannot write the version: No space left on device\n");
  }
}

TEST(VersionOption, ProgramsThatIgnoreOtherWordsIgnoreItAmongThem) {
  const test_support::TemporaryFolder folder;
  const std::string card = folder.write("card.txt", std::string(32, 'F'));
  const std::string swipes = folder.write("swipes.txt", "\n");
  const struct {
    const char* path;
    std::vector<std::string> words, environment;
    int exitCode;
    std::string beginning;  // of the standard output
  } cases[] = {
      {HEAPDEMO_PATH, {"--version", "again"}, {}, 3, ""},
      {CHIPCARD_PATH, {"--version", "--json"}, {"CHIPCARD_DEVICE=sim:" + card}, 0, "{\"raw_bits\""},
      {MAGCARD_PATH,
       {"--version", "c7"},
       {"MAGCARD_DEVICE=sim:" + swipes},
       0,
       "\nBitte die Magnetkarte"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = test_support::runProgram(c.path, c.words, c.environment, "\ne", bare());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.path << ": " << run.errors;
    EXPECT_EQ(run.output.rfind(c.beginning, 0), 0u) << c.path << ": " << run.output;
  }
  const ProgramRun formix =
      test_support::runProgram(FORMIX_PATH, {"--version", "x"}, {}, "", bare());
  EXPECT_EQ(formix.exitCode, 1);
  EXPECT_NE(formix.errors.find("formix-run --frames"), std::string::npos) << formix.errors;
}

}  // namespace
