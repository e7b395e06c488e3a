#include "testing/campaign/option_campaign.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "testing/temporary_folder.h"

namespace test_support {

namespace {

// Words that no program takes: mistyped options, lone dashes, values where
// an option belongs, bytes that no terminal should see. A program may write
// where a word names (magcard-signal --out), so none names a file outside the
// runs' own folder but /dev/null.
const std::vector<std::string> strangeWords = {
    "--",       "-",  "---", "--x",       "-x",           "--=",     "--json=",
    "=",        "",   " ",   "--help=1",  "\n",           "\x1b[2J", "--a\nb",
    "\xff\xfe", "-1", "1e9", "/dev/null", "missing/file", ".",
};

// Values that break most options: none, signs, sizes no number has, bytes.
const std::vector<std::string> strangeValues = {
    "",   "-1", "0",  "+3", "1e400",  "nan", "inf", "0x10", "99999999999999999999",
    " 5", "5 ", "\n", "-",  "--json",
};

class Generator {
 public:
  Generator(const CampaignProgram& program, std::uint32_t seed)
      : program_(program), random_(seed) {}

  std::vector<std::string> words() {
    std::vector<std::string> words;
    const int count = pick(6);
    for (int i = 0; i < count; ++i) {
      const int kind = pick(10);
      if (kind < 6 && !program_.options.empty())
        addOption(words, program_.options[index(program_.options.size())]);
      else if (kind < 8 && !program_.operands.empty())
        words.push_back(program_.operands[index(program_.operands.size())]);
      else
        words.push_back(strangeWords[index(strangeWords.size())]);
    }
    return words;
  }

 private:
  void addOption(std::vector<std::string>& words, const CampaignOption& option) {
    if (option.values.empty()) {
      words.push_back(pick(8) == 0 ? option.name + "=" + strangeValues[index(strangeValues.size())]
                                   : option.name);
      return;
    }
    const std::string value = pick(4) == 0 ? strangeValues[index(strangeValues.size())]
                                           : option.values[index(option.values.size())];
    switch (pick(5)) {
      case 0: words.push_back(option.name + "=" + value); break;
      case 1: words.push_back(option.name); break;  // its value missing, or the next word
      default: words.push_back(option.name); words.push_back(value);
    }
  }
  int pick(int below) { return static_cast<int>(random_() % static_cast<unsigned>(below)); }
  std::size_t index(std::size_t size) { return random_() % size; }

  const CampaignProgram& program_;
  std::mt19937 random_;
};

std::string withoutDesignedErrors(std::string errors, const CampaignProgram& program) {
  for (const std::string& designed : program.designedErrors)
    for (auto at = errors.find(designed); at != std::string::npos; at = errors.find(designed))
      errors.erase(at, designed.size());
  return errors;
}

std::string faultOf(const ProgramRun& run, const CampaignProgram& program) {
  if (run.hung) return "hung";
  if (run.exitCode < 0) return "did not start";
  if (run.signal != 0) return "ended by signal " + std::to_string(run.signal);
  const auto& codes = program.exitCodes;
  if (std::find(codes.begin(), codes.end(), run.exitCode) == codes.end())
    return "exit code " + std::to_string(run.exitCode);
  // One message a line, each beginning with the program's name: a line
  // without it continues a message of several lines.
  const std::string errors = withoutDesignedErrors(run.errors, program);
  if (!errors.empty() && errors.back() != '\n')
    return "a message cut short: " + shownWords({errors});
  for (std::size_t at = 0; at < errors.size(); at = errors.find('\n', at) + 1)
    if (errors.compare(at, program.name.size() + 2, program.name + ": ") != 0)
      return "a message of more than one line: " + shownWords({errors});
  return {};
}

}  // namespace

std::vector<CampaignFinding> runCampaign(const CampaignProgram& program, int sets,
                                         std::uint32_t seed, std::chrono::milliseconds patience) {
  Generator generator(program, seed);
  const TemporaryFolder folder;
  RunConditions conditions;
  conditions.patience = patience;
  conditions.workingFolder = folder.path();
  std::vector<CampaignFinding> findings;
  for (int set = 0; set < sets; ++set) {
    const std::vector<std::string> words = generator.words();
    const ProgramRun run =
        runProgram(program.path, words, program.environment, program.input, conditions);
    if (std::string fault = faultOf(run, program); !fault.empty())
      findings.push_back({words, std::move(fault)});
  }
  return findings;
}

namespace {

int numberFrom(const char* variable, int fallback) {
  const char* value = std::getenv(variable);
  return value == nullptr ? fallback : std::atoi(value);
}

}  // namespace

int campaignSets() { return numberFrom("CAMPAIGN_SETS", 40); }

std::uint32_t campaignSeed() { return static_cast<std::uint32_t>(numberFrom("CAMPAIGN_SEED", 1)); }

std::string shownWords(const std::vector<std::string>& words) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string shown;
  for (const std::string& word : words) {
    if (!shown.empty()) shown += ' ';
    shown += '\'';
    for (const char c : word) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 0x20 || byte == 0x7F || c == '\'') {
        shown += "\\x";
        shown += hex[byte >> 4];
        shown += hex[byte & 0xF];
      } else {
        shown += c;
      }
    }
    shown += '\'';
  }
  return shown;
}

}  // namespace test_support
