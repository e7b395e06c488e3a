#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/program_run.h"

// A generated campaign of command lines against a program: options with good,
// bad and odd values (after a blank or an equals sign), its other words, and
// words no program knows, in random order and number. Whatever the words, a
// program must end by itself, in time, with one of its documented exit codes,
// and every message it writes to its standard error stream must be one line
// that begins with its name, besides the texts it is made to write there. A program is described by
// a table, so that a new one, or a new option, is one entry more.
namespace test_support {

struct CampaignOption {
  std::string name;                 // "--rate"
  std::vector<std::string> values;  // good and bad; none: the option takes no value
};

struct CampaignProgram {
  std::string name;  // in messages
  std::string path;
  std::vector<CampaignOption> options;
  std::vector<std::string> operands;     // other words it takes: files, l1, c7, ...
  std::vector<std::string> environment;  // "NAME=VALUE" for every run
  std::string input;                     // its standard input
  std::vector<int> exitCodes;            // those it may end with
  // Texts it writes to the standard error stream by design (heapdemo's failed
  // assertion), which do not count as lines of a message.
  std::vector<std::string> designedErrors;
};

// One run that broke a rule: the words, and what went wrong.
struct CampaignFinding {
  std::vector<std::string> words;
  std::string fault;
};

// Runs `sets` command lines drawn from `program` with the random sequence of
// `seed`, each with `patience`, in a temporary folder of their own (where the
// files go that their words name); returns what broke a rule.
[[nodiscard]] std::vector<CampaignFinding> runCampaign(const CampaignProgram& program, int sets,
                                                       std::uint32_t seed,
                                                       std::chrono::milliseconds patience);

// The words of a finding as a shell would take them, control bytes escaped.
[[nodiscard]] std::string shownWords(const std::vector<std::string>& words);

// How many command lines a campaign runs of each program, and from which
// seed: CAMPAIGN_SETS and CAMPAIGN_SEED when set (as scripts/option-campaign
// sets them), else a few for the test command (40, seed 1).
[[nodiscard]] int campaignSets();
[[nodiscard]] std::uint32_t campaignSeed();

}  // namespace test_support
