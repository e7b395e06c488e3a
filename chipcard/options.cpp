#include "chipcard/options.h"

#include "platform/command_line/value_parsers.h"

namespace chipcard {

command_line::OptionTable optionTable(Options& options) {
  const auto reads = command_line::wholeNumber(
      options.reads, 1, mostReads,
      "--reads takes a number of read-outs from 1 to " + std::to_string(mostReads));
  command_line::OptionTable table;
  table.groups = {
      {{},
       {
           command_line::flag("--json", "the same fields as one JSON object on one line",
                              options.json),
           command_line::valued("--reads", "N",
                                "reads the card N times and says whether all "
                                "read-outs agree\n"
                                "(and at which bits they differ); exit code 1 when "
                                "they do not",
                                [&options, reads](std::string_view count, std::string& error) {
                                  options.readsGiven = true;
                                  return reads(count, error);
                                }),
       }}};
  table.grammar.operand = [&options](std::string_view word, std::string&) {
    options.ignored.push_back(word);
    return true;
  };
  table.helpColumn = 13;
  return table;
}

bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  return optionTable(options).parse(argc, argv, error);
}

}  // namespace chipcard
