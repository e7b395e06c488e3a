#include "tools/formix-plot/plot_options.h"

#include <charconv>
#include <optional>
#include <string_view>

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

struct Parser {
  int argc;
  const char* const* argv;
  ParsedPlotOptions result;

  bool fail(const std::string& message) {
    result.error = message;
    return false;
  }

  bool valueOf(int& at, const std::string& option, std::string& value) {
    if (at + 1 >= argc || std::string_view(argv[at + 1]).empty())
      return fail(option + ": missing value");
    value = argv[++at];
    return true;
  }

  bool size(const std::string& option, const std::string& value) {
    const std::size_t x = value.find('x');
    const auto w = x == std::string::npos
                       ? std::nullopt
                       : wholeIn(std::string_view(value).substr(0, x), leastWidth, maxSide);
    const auto h = x == std::string::npos
                       ? std::nullopt
                       : wholeIn(std::string_view(value).substr(x + 1), leastHeight, maxSide);
    if (!w || !h)
      return fail(option + ": '" + value +
                  "' is not WIDTHxHEIGHT from 600x400 to 8000x8000 (smaller charts cut their "
                  "labels short)");
    result.options.width = *w;
    result.options.height = *h;
    return true;
  }

  bool option(int& at) {
    const std::string word = argv[at];
    PlotOptions& o = result.options;
    if (word == "--help") return o.help = true;
    if (word == "--version") return o.version = true;
    std::string* target = word == "--out"       ? &o.out
                          : word == "--summary" ? &o.summary
                          : word == "--x"       ? &o.x
                          : word == "--y"       ? &o.y
                          : word == "--by"      ? &o.by
                                                : nullptr;
    if (target) return valueOf(at, word, *target);
    if (word == "--pool") return o.pool = true;
    if (word == "--where") {
      std::string value;
      if (!valueOf(at, word, value)) return false;
      const std::size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return fail(word + ": '" + value + "' is not NAME=VALUE");
      o.where.emplace_back(value.substr(0, equals), value.substr(equals + 1));
      return true;
    }
    if (word == "--error") {
      std::string value;
      if (!valueOf(at, word, value)) return false;
      const auto kind = spreadKindNamed(value);
      if (!kind) return fail(word + ": '" + value + "' is not sd, se or ci95");
      o.spread = *kind;
      o.spreadGiven = true;
      return true;
    }
    if (word == "--size") {
      std::string value;
      return valueOf(at, word, value) && size(word, value);
    }
    if (word == "--log-x") return o.logX = true;
    if (word == "--dpi") {
      std::string value;
      if (!valueOf(at, word, value)) return false;
      o.dpi = wholeIn(value, leastDpi, mostDpi);
      return o.dpi.has_value() ||
             fail(word + ": '" + value + "' is not a resolution from 30 to 2400 dpi");
    }
    if (word.size() > 1 && word.front() == '-') return fail(word + ": unknown option (see --help)");
    if (!o.input.empty())
      return fail("'" + word + "': only one input file, already '" + o.input + "'");
    o.input = word;
    return true;
  }

  ParsedPlotOptions parse() {
    for (int at = 1; at < argc; ++at)
      if (!option(at)) return result;
    const PlotOptions& o = result.options;
    if (o.help || o.version) return result;
    if (o.input.empty())
      fail("no input: name a series CSV or a results.jsonl (see --help)");
    else if (o.out.empty())
      fail("--out FILE.png or FILE.svg is missing");
    else if (!o.by.empty() && o.by == o.x)
      fail("--by: '" + o.by + "' is the --x parameter already: a line per value of another");
    return result;
  }
};

}  // namespace

ParsedPlotOptions parsePlotOptions(int argc, const char* const* argv) {
  return Parser{argc, argv, {}}.parse();
}

const char* plotUsage() {
  return "Usage: formix-plot SERIES.csv [--summary RUN.json] --out FILE.png|FILE.svg\n"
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
         "--pool draws them as one.\n"
         "  parameters: ants good bad delay bad-smell good-smell max-turn walk-width\n"
         "              turn-chance search events until\n"
         "  measures:   good_home good_left bad_away bad_left time clear_time events\n"
         "              wall_seconds foraging reporting_good_food carrying_good_food\n"
         "              carrying_bad_food returning_empty\n"
         "Runs that failed are left out and counted in the chart.\n"
         "\n"
         "  --where NAME=VALUE  only the runs with this parameter value (again for more)\n"
         "  --pool        draw runs that differ in other parameters as replicates of one\n"
         "  --error KIND  the error bars: sd, the standard deviation (default), se, the\n"
         "                standard error, or ci95, the 95 % confidence interval of the mean\n"
         "  --log-x       the parameter on a logarithmic axis, for values over decades\n"
         "  --out FILE    the chart, PNG or SVG by its extension\n"
         "  --size WxH    its size in pixels, from 600x400 to 8000x8000 (default 1200x800)\n"
         "  --dpi N       the resolution the file names for print, 30 to 2400 (PNG's pHYs,\n"
         "                SVG's size in millimetres); the pixels stay as --size gives them\n"
         "  --help        show this text\n"
         "  --version     show the version\n"
         "\n"
         "Exit code 0, or 2 with one line on the standard error stream.\n";
}
