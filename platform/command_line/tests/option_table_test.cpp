// The option table: the words it takes, the messages of those it refuses and
// the option lines of the help.
#include "platform/command_line/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_line/message_text.h"
#include "platform/command_line/value_parsers.h"

namespace {

using command_line::OptionTable;

struct Settings {
  bool loud = false;
  int count = 0;
  double ratio = 0;
  std::string name;
  std::vector<std::string> operands;
};

OptionTable tableOf(Settings& s) {
  OptionTable table;
  table.groups = {
      {"Main:\n",
       {command_line::flag("--loud", "say more", s.loud),
        command_line::valued("--count", "N", "how many,\nfrom 1 to 9",
                             command_line::wholeNumber(s.count, 1, 9, "--count takes 1 to 9"),
                             "--count needs N")}},
      {"\nMore:\n",
       {command_line::valued("--ratio", "R", "a ratio",
                             command_line::number(s.ratio, 0, 1, false, "--ratio takes 0 to 1")),
        command_line::valued("--a-rather-long-name", "VALUE", "pushed right",
                             command_line::word(s.name)),
        command_line::valued("--hidden", "X", {}, command_line::word(s.name))}}};
  table.grammar.flagWithValue = [](std::string_view name) {
    return std::string(name) + " takes no value";
  };
  table.grammar.isOption = [](std::string_view word) { return word.starts_with("-"); };
  table.grammar.operand = command_line::everyWord(s.operands);
  table.helpColumn = 14;
  return table;
}

// Parses `words` (after the program's name) into `s`; the error, empty when taken.
std::string parse(const std::vector<const char*>& words, Settings& s) {
  std::vector<const char*> argv{"program"};
  argv.insert(argv.end(), words.begin(), words.end());
  std::string error;
  const bool taken = tableOf(s).parse(static_cast<int>(argv.size()), argv.data(), error);
  EXPECT_EQ(taken, error.empty()) << error;
  return error;
}

TEST(OptionTable, TakesValuesFromTheNextWordOrAfterAnEqualsSign) {
  Settings s;
  EXPECT_EQ(parse({"a", "--count", "3", "--ratio=0.25", "--loud", "b", "--hidden", "--x"}, s), "");
  EXPECT_TRUE(s.loud);
  EXPECT_EQ(s.count, 3);
  EXPECT_EQ(s.ratio, 0.25);
  EXPECT_EQ(s.name, "--x");  // a value is the next word, whatever it looks like
  EXPECT_EQ(s.operands, (std::vector<std::string>{"a", "b"}));
}

TEST(OptionTable, RefusesWordsWithTheirMessages) {
  const struct {
    std::vector<const char*> words;
    std::string error;
  } cases[] = {
      {{"--count", "0"}, "--count takes 1 to 9"},
      {{"--count", "3x"}, "--count takes 1 to 9"},
      {{"--count=+3"}, "--count takes 1 to 9"},
      {{"--count"}, "--count needs N"},
      {{"--ratio", "nan"}, "--ratio takes 0 to 1"},
      {{"--ratio", "inf"}, "--ratio takes 0 to 1"},
      {{"--ratio"}, "--ratio takes 0 to 1"},  // no message of its own: the value is empty
      {{"--loud=yes"}, "--loud takes no value"},
      {{"--count", "2", "--quiet\x1b[2J"}, "unknown option --quiet\\x1b[2J"},
      {{"-q"}, "unknown option -q"},
  };
  for (const auto& [words, error] : cases) {
    Settings s;
    EXPECT_EQ(parse(words, s), error) << words.front();
  }
}

TEST(OptionTable, WithoutAGrammarEveryOtherWordIsUnknownOrAnOperand) {
  Settings s;
  OptionTable table = tableOf(s);
  table.grammar = {};
  const char* argv[] = {"program", "--loud=1", "--count", "4"};
  std::string error;
  EXPECT_FALSE(table.parse(4, argv, error));
  EXPECT_EQ(error, "unknown option --loud=1");
  table.grammar.attachedValues = false;
  table.grammar.operand = command_line::everyWord(s.operands);
  const char* attached[] = {"program", "--count=4", "--loud"};
  EXPECT_TRUE(table.parse(3, attached, error));
  EXPECT_EQ(s.operands, std::vector<std::string>{"--count=4"});
  EXPECT_TRUE(s.loud);
}

TEST(OptionTable, RefusesANextWordTheGrammarRefuses) {
  Settings s;
  OptionTable table = tableOf(s);
  table.grammar.refusesValue = [](std::string_view name, std::string_view next,
                                  std::string& error) {
    if (next.starts_with("--")) error = std::string(name) + ": missing value";
    return next.starts_with("--");
  };
  const char* argv[] = {"program", "--count", "--loud"};
  std::string error;
  EXPECT_FALSE(table.parse(3, argv, error));
  EXPECT_EQ(error, "--count: missing value");
  EXPECT_FALSE(s.loud);
}

// A value followed by a second one, read under a name that the first value
// gives it, with the grammar's messages for that name.
TEST(OptionTable, TakesASecondValueUnderTheNameTheFirstGives) {
  Settings s;
  OptionTable table = tableOf(s);
  command_line::Option pair =
      command_line::valued("--pair", "KIND", {}, command_line::word(s.name));
  pair.followedBy = [&s](std::string_view kind, command_line::Option& second) {
    if (kind == "single") return false;
    second = command_line::valued("--pair " + std::string(kind), "N", {},
                                  command_line::wholeNumber(s.count, 1, 9, "bad N"));
    return true;
  };
  table.groups.front().options.push_back(pair);
  table.grammar.missingValue = [](std::string_view name) {
    return std::string(name) + ": missing value";
  };
  const struct {
    std::vector<const char*> words;
    const char* error;
    int count;
  } cases[] = {
      {{"--pair", "two", "7", "--loud"}, "", 7},
      {{"--pair=two", "8"}, "", 8},
      {{"--pair", "single", "7"}, "", 0},  // 7 is an operand then
      {{"--pair", "two"}, "--pair two: missing value", 0},
      {{"--pair", "two", "x"}, "bad N", 0},
  };
  for (const auto& c : cases) {
    OptionTable again = table;
    std::vector<const char*> argv{"program"};
    argv.insert(argv.end(), c.words.begin(), c.words.end());
    std::string error;
    static_cast<void>(again.parse(static_cast<int>(argv.size()), argv.data(), error));
    EXPECT_EQ(error, c.error) << c.words.front() << " " << c.words[1];
    EXPECT_EQ(s.count, c.count) << error;
    s.count = 0;
  }
}

TEST(OptionTable, HelpListsTheShownOptionsGroupByGroupInOneColumn) {
  Settings s;
  EXPECT_EQ(tableOf(s).help(),
            "Main:\n"
            "  --loud      say more\n"
            "  --count N   how many,\n"
            "              from 1 to 9\n"
            "\n"
            "More:\n"
            "  --ratio R   a ratio\n"
            "  --a-rather-long-name VALUE  pushed right\n");
}

TEST(MessageText, EscapesControlBytesOnceAndPassesTheRest) {
  EXPECT_EQ(command_line::escaped("a\nb\x7f\x01 \xc3\xa9"), "a\\x0ab\\x7f\\x01 \xc3\xa9");
  EXPECT_EQ(command_line::escaped(command_line::escaped("\x1b")), "\\x1b");
}

}  // namespace
