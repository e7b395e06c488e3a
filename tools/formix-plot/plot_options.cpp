#include "tools/formix-plot/plot_options.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/command_line/option_table.h"
#include "tools/common/run_names.h"
#include "tools/common/wrapped_text.h"

namespace {

// Below 600 x 400 a chart's labels no longer fit and are cut short.
constexpr int leastWidth = 600, leastHeight = 400;
constexpr int maxSide = 8000;
constexpr int leastDpi = 30, mostDpi = 2400;

std::optional<int> wholeIn(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || failure != std::errc() ||
      end != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

using command_line::Option;
using Taker = std::function<bool(const std::string& value, std::string& error)>;

// An option whose value `take` takes; an empty value is a missing one.
Option valued(const std::string& name, std::string valueName, std::string help, Taker take) {
  return command_line::valued(name, std::move(valueName), std::move(help),
                              [name, take](std::string_view value, std::string& error) {
                                if (!value.empty()) return take(std::string(value), error);
                                error = name + ": missing value";
                                return false;
                              });
}

Option text(const std::string& name, std::string valueName, std::string help, std::string& target) {
  return valued(name, std::move(valueName), std::move(help),
                [&target](const std::string& value, std::string&) {
                  target = value;
                  return true;
                });
}

bool takeSize(const std::string& value, PlotOptions& o, std::string& error) {
  const std::size_t x = value.find('x');
  const auto w = x == std::string::npos
                     ? std::nullopt
                     : wholeIn(std::string_view(value).substr(0, x), leastWidth, maxSide);
  const auto h = x == std::string::npos
                     ? std::nullopt
                     : wholeIn(std::string_view(value).substr(x + 1), leastHeight, maxSide);
  if (!w || !h) {
    error = "--size: '" + value +
            "' is not WIDTHxHEIGHT from 600x400 to 8000x8000 (smaller charts cut their labels "
            "short)";
    return false;
  }
  o.width = *w;
  o.height = *h;
  return true;
}

bool takeWhere(const std::string& value, PlotOptions& o, std::string& error) {
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
    error = "--where: '" + value + "' is not NAME=VALUE";
    return false;
  }
  o.where.emplace_back(value.substr(0, equals), value.substr(equals + 1));
  return true;
}

bool takeSpread(const std::string& value, PlotOptions& o, std::string& error) {
  const auto kind = spreadKindNamed(value);
  if (!kind) {
    error = "--error: '" + value + "' is not sd, se or ci95";
    return false;
  }
  o.spread = *kind;
  o.spreadGiven = true;
  return true;
}

bool takeDpi(const std::string& value, PlotOptions& o, std::string& error) {
  o.dpi = wholeIn(value, leastDpi, mostDpi);
  if (!o.dpi) error = "--dpi: '" + value + "' is not a resolution from 30 to 2400 dpi";
  return o.dpi.has_value();
}

// `take`, with the options it fills.
Taker into(PlotOptions& o, bool (*take)(const std::string&, PlotOptions&, std::string&)) {
  return [&o, take](const std::string& value, std::string& error) { return take(value, o, error); };
}

std::vector<Option> plotOptions(PlotOptions& o) {
  using command_line::flag;
  return {
      text("--summary", "RUN.json", {}, o.summary),
      text("--x", "PARAMETER", {}, o.x),
      text("--y", "MEASURE", {}, o.y),
      text("--by", "PARAMETER", {}, o.by),
      valued("--where", "NAME=VALUE", "only the runs with this parameter value (again for more)",
             into(o, takeWhere)),
      flag("--pool", "draw runs that differ in other parameters as replicates of one", o.pool),
      valued("--error", "KIND",
             "the error bars: sd, the standard deviation (default), se, the\n"
             "standard error, or ci95, the 95 % confidence interval of the mean",
             into(o, takeSpread)),
      flag("--log-x", "the parameter on a logarithmic axis, for values over decades", o.logX),
      text("--out", "FILE", "the chart, PNG or SVG by its extension", o.out),
      valued("--size", "WxH", "its size in pixels, from 600x400 to 8000x8000 (default 1200x800)",
             into(o, takeSize)),
      valued("--dpi", "N",
             "the resolution the file names for print, 30 to 2400 (PNG's pHYs,\n"
             "SVG's size in millimetres); the pixels stay as --size gives them",
             into(o, takeDpi)),
      flag("--help", "show this text", o.help),
      flag("--version", "show the version", o.version),
  };
}

command_line::OptionTable plotTable(PlotOptions& o) {
  command_line::OptionTable table;
  table.groups = {{{}, plotOptions(o)}};
  table.grammar.missingValue = [](std::string_view name) {
    return std::string(name) + ": missing value";
  };
  table.grammar.isOption = [](std::string_view word) {
    return word.size() > 1 && word.front() == '-';
  };
  table.grammar.unknownOption = [](std::string_view word) {
    return std::string(word) + ": unknown option (see --help)";
  };
  table.grammar.operand = [&o](std::string_view word, std::string& error) {
    if (!o.input.empty()) {
      error = "'" + std::string(word) + "': only one input file, already '" + o.input + "'";
      return false;
    }
    o.input = word;
    return true;
  };
  table.helpColumn = 16;
  return table;
}

// What a command line needs besides its words, once they are read.
bool complete(const PlotOptions& o, std::string& error) {
  if (o.help || o.version) return true;
  if (o.input.empty())
    error = "no input: name a series CSV or a results.jsonl (see --help)";
  else if (o.out.empty())
    error = "--out FILE.png or FILE.svg is missing";
  else if (!o.by.empty() && o.by == o.x)
    error = "--by: '" + o.by + "' is the --x parameter already: a line per value of another";
  return error.empty();
}

template <typename Names>
std::vector<std::string> names(const Names& list) {
  return {list.begin(), list.end()};
}

std::vector<std::string> measureNames() {
  std::vector<std::string> all = names(summaryMeasureNames);
  all.insert(all.end(), antStateNames.begin(), antStateNames.end());
  return all;
}

std::string optionLines() {
  PlotOptions unused;
  return plotTable(unused).help();
}

}  // namespace

bool parsePlotOptions(int argc, const char* const* argv, PlotOptions& options, std::string& error) {
  options = {};
  return plotTable(options).parse(argc, argv, error) && complete(options, error);
}

const std::string& plotUsage() {
  const std::string indent(14, ' ');
  static const std::string usage =
      "Usage: formix-plot SERIES.csv [--summary RUN.json] --out FILE.png|FILE.svg\n"
      "                   [--size WxH] [--dpi N]\n"
      "       formix-plot RESULTS.jsonl --x PARAMETER --y MEASURE [--by PARAMETER]\n"
      "                   [--where NAME=VALUE ...] [--pool] [--error sd|se|ci95]\n"
      "                   [--log-x] --out FILE.png|FILE.svg [--size WxH] [--dpi N]\n"
      "Draws a chart of what formix-run or formix-sweep measured, without a display.\n"
      "\n"
      "A series (formix-run --series) shows the good food left and brought home and the\n"
      "ants in each state over simulated time, titled with the run's parameters and seed\n"
      "from its summary: --summary names it (formix-run --summary json > RUN.json), else\n"
      "SERIES.json beside the series is used, or for a sweep's DIR/series/run-N.csv the\n"
      "row N of DIR/results.jsonl.\n"
      "\n"
      "A sweep's results show MEASURE against PARAMETER: the mean over the runs of each\n"
      "value, with an error bar, one line per value of --by. Runs that differ in\n"
      "another parameter too are refused unless --where keeps one value of it or\n"
      "--pool draws them as one.\n" +
      wrappedWords("  parameters: ", names(runParameterNames()), indent) +
      wrappedWords("  measures:   ", measureNames(), indent) +
      "Runs that failed are left out and counted in the chart.\n"
      "\n" +
      optionLines() +
      "\n"
      "Exit code 0, or 2 with one line on the standard error stream.\n";
  return usage;
}
