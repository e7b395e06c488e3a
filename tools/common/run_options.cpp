#include "tools/common/run_options.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/command_line/option_table.h"
#include "tools/common/exact_number.h"
#include "tools/common/option_takers.h"
#include "tools/common/option_words.h"

namespace {

constexpr long long maxSide = 4096;
constexpr long long countMax = std::numeric_limits<long long>::max();
constexpr long long maxFps = 240;
constexpr long long maxWorkers = 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A bound as the messages write it: the shortest text, its exponent bare (1e6, not 1e+06).
std::string boundText(double value) {
  std::string text = shortestText(value);
  const std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::size_t digits = e + 1 + (text[e + 1] == '+' || text[e + 1] == '-');
  const std::size_t zeros = text.find_first_not_of('0', digits);
  const std::string sign = text[e + 1] == '-' ? "-" : "";
  return text.substr(0, e + 1) + sign + text.substr(zeros == std::string::npos ? digits : zeros);
}

using command_line::Option;
using tool_options::count;
using tool_options::Taker;
using tool_options::valued;

// A real from `low` (written `lowText`) to 1e6.
Taker realFrom(const std::string& option, double low, const char* lowText,
               std::optional<double>& target) {
  return [option, low, lowText, &target](const std::string& value, std::string& error) {
    target = realIn(value);
    if (target && *target >= low) return true;
    error = option + ": " + quotedWord(value) + " is not a real from " + lowText + " to 1e6";
    return false;
  };
}

// A file or folder name, which may not be empty.
Taker name(const std::string& option, const char* what, std::string& target) {
  return [option, what, &target](const std::string& value, std::string& error) {
    target = value;
    if (value.empty()) error = option + ": the " + what + " name is empty";
    return !value.empty();
  };
}

// A model parameter's value, a count or a real within its bounds.
Taker modelValue(const std::string& option, const ModelParameter& p,
                 std::optional<double>& target) {
  return [option, &p, &target](const std::string& value, std::string& error) {
    const auto bound = [](double b) { return static_cast<long long>(b); };
    if (p.isCount()) {
      const auto parsed = countIn(value, bound(p.low), bound(p.high));
      if (!parsed) error = notACount(option, value, bound(p.low), bound(p.high));
      if (parsed) target = static_cast<double>(*parsed);
      return parsed.has_value();
    }
    const auto parsed = realIn(value);
    if (parsed && *parsed >= p.low && *parsed <= p.high) {
      target = *parsed;
      return true;
    }
    error = option + ": " + quotedWord(value) + " is not a real from " + boundText(p.low) + " to " +
            boundText(p.high);
    return false;
  };
}

// WxH, each from 1 to 4096.
bool takeSize(const std::string& value, RunOptions& o, std::string& error) {
  const std::size_t x = value.find('x');
  const auto side = [&](std::string_view text) {
    return text.empty() || !isDigit(text.front()) ? std::nullopt : countIn(text, 1, maxSide);
  };
  const auto w = x == std::string::npos ? std::nullopt : side(std::string_view(value).substr(0, x));
  const auto h =
      x == std::string::npos ? std::nullopt : side(std::string_view(value).substr(x + 1));
  if (!w || !h) {
    error = "--size: " + quotedWord(value) + " is not WIDTHxHEIGHT, each from 1 to 4096";
    return false;
  }
  o.width = static_cast<int>(*w);
  o.height = static_cast<int>(*h);
  return true;
}

// X,Y,W,H: four reals.
bool takeView(const std::string& value, RunOptions& o, std::string& error) {
  std::vector<double> numbers;
  bool read = true;
  for (std::string_view rest = value; read;) {
    const std::size_t comma = rest.find(',');
    const auto number = realIn(rest.substr(0, comma));
    read = number.has_value() && numbers.size() < 4;
    if (read) numbers.push_back(*number);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (!read || numbers.size() != 4) {
    error = "--view: " + quotedWord(value) +
            " is not X,Y,W,H: the corner and the size of a part of the plane in the "
            "colony's coordinates, four reals";
    return false;
  }
  std::string why;
  o.view = checkedView({numbers[0], numbers[1], numbers[2], numbers[3]}, why);
  if (!o.view) error = "--view: " + quotedWord(value) + " " + why;
  return o.view.has_value();
}

bool takeSpeed(const std::string& value, RunOptions& o, std::string& error) {
  o.video.speed = realIn(value);
  if (o.video.speed && *o.video.speed > 0) return true;
  error = "--speed: " + quotedWord(value) + " is not a real above 0, at most 1e6";
  return false;
}

bool takeSeed(const std::string& value, RunOptions& o, std::string& error) {
  const auto parsed = countIn(value, 0, static_cast<long long>(maxSeed));
  if (parsed) {
    o.seed = static_cast<std::uint64_t>(*parsed);
    return true;
  }
  error = "--seed: " + quotedWord(value) + " is not a count from 0 to " + std::to_string(maxSeed) +
          " (2^53 - 1, the largest seed that JSON readers holding numbers as doubles keep exact)";
  return false;
}

bool takeSummary(const std::string& value, RunOptions& o, std::string& error) {
  o.jsonSummary = value == "json";
  if (!o.jsonSummary) error = "--summary: " + quotedWord(value) + " is not a summary format (json)";
  return o.jsonSummary;
}

// `take`, with the options it fills.
Taker into(RunOptions& o, bool (*take)(const std::string&, RunOptions&, std::string&)) {
  return [&o, take](const std::string& value, std::string& error) { return take(value, o, error); };
}

// The model's parameters, each with the default it has now.
std::vector<Option> modelOptions(RunOptions& o) {
  std::vector<Option> options;
  for (std::size_t i = 0; i < modelParameterCount; ++i) {
    const ModelParameter& p = modelParameters[i];
    const std::string option = std::string("--") + p.name;
    const std::string value =
        p.isCount() ? std::to_string(static_cast<int>(p.current())) : shortestText(p.current());
    options.push_back(valued(option, p.valueName, std::string(p.help) + " (default " + value + ")",
                             modelValue(option, p, o.parameters[i])));
  }
  return options;
}

class RunTable {
 public:
  RunTable(RunOptions& o, bool& eventsGiven) : o_(o), eventsGiven_(eventsGiven) {}

  [[nodiscard]] command_line::OptionTable table() const {
    command_line::OptionTable table;
    table.groups = {{{}, {events()}}, {{}, modelOptions(o_)}, {{}, pictures()}, {{}, ends()}};
    table.grammar = tool_options::toolGrammar();
    table.helpColumn = 20;
    table.helpGap = 1;
    return table;
  }

 private:
  Option events() const {
    bool& given = eventsGiven_;
    const Taker take = count("--events", 0, countMax, o_.events);
    return valued("--events", "N",
                  "events to dispatch (default 1000, and no limit with --until\n"
                  "or --until-clear); stops early when none is pending",
                  [&given, take](const std::string& value, std::string& error) {
                    given = true;
                    return take(value, error);
                  });
  }

  std::vector<Option> pictures() const {
    using command_line::flag;
    VideoOptions& v = o_.video;
    return {
        flag("--trace",
             "print one line per dispatched event:\n"
             "time kind receiver x y direction state active",
             o_.trace),
        valued("--frames", "DIR",
               "write the colony window as DIR/frame-000001.png, ... (DIR is made\n"
               "if missing; existing frames of the same names are replaced)",
               name("--frames", "directory", o_.framesDirectory)),
        valued("--every", "K", "one frame after every K ticks (default 1)",
               count("--every", 1, countMax, o_.every)),
        valued("--size", "WxH",
               "client size of the colony window, 1x1 to 4096x4096\n"
               "(default: its client area at the initial 500 x 500 placement)",
               into(o_, takeSize)),
        valued("--view", "X,Y,W,H",
               "show the part of the plane from the corner X,Y, W wide and H\n"
               "high, in the colony's coordinates (the hole at 0,0, the food\n"
               "within 0.4 of it; 800 pixels to a unit): -0.4,-0.4,0.8,0.8\n"
               "shows all the food. The pictures take its size",
               into(o_, takeView)),
        flag("--colour-by-state", "draw each ant in the colour of its state", o_.colourByState),
        valued("--workers", "N",
               "threads that encode the frames and hash the trace for the\n"
               "summary, 1 to 1024 (default: the machine's cores less one)",
               count("--workers", 1, maxWorkers, o_.workers)),
        valued("--video", "FILE",
               "encode the colony window as a video while the run goes; the\n"
               "extension chooses it: .mp4 (H.264), .webm (VP9), .gif (the\n"
               "picture's own colours) or .mkv (FFV1, lossless). Odd sizes are\n"
               "padded with a white row or column for .mp4 and .webm",
               name("--video", "file", v.file)),
        valued("--fps", "F", "frames per second of video, 1 to 240 (default 25)",
               count("--fps", 1, maxFps, v.fps)),
        valued("--speed", "X",
               "simulated seconds per second of video (default 10): frame k\n"
               "shows the colony after the last event at or before k * X / F",
               into(o_, takeSpeed)),
        valued("--video-every", "K", "instead, one video frame after every K ticks",
               count("--video-every", 1, countMax, v.every)),
        valued("--zoom", "K", "each pixel of the picture a K x K square of the video, 1 to 64",
               count("--zoom", 1, 64, v.zoom)),
        flag("--overlay",
             "draw the simulated time, the ants out, the food left and home\n"
             "and a legend of the colours into the video (not into frames)",
             v.overlay),
    };
  }

  std::vector<Option> ends() const {
    using command_line::flag;
    return {
        valued("--until", "T", "end with the last event at or before simulated second T",
               realFrom("--until", 0.0, "0", o_.until)),
        flag("--until-clear", "end once no food is left outside the hole", o_.untilClear),
        valued("--seed", "S",
               "start the random sequences from S (0 to 2^53-1); without it\n"
               "they start as in formix",
               into(o_, takeSeed)),
        valued("--summary", "json", "end with one JSON object instead of the two end lines",
               into(o_, takeSummary)),
        valued("--series", "FILE",
               "write a CSV row every --series-every simulated seconds:\n"
               "time,events,good_left,bad_left,good_home,bad_away and the\n"
               "ants in each state",
               name("--series", "file", o_.seriesFile)),
        // A row a simulated millisecond apart at the closest: the time line's own resolution.
        valued("--series-every", "T",
               "simulated seconds between two rows, 0.001 to 1e6 (default 1)",
               realFrom("--series-every", 0.001, "0.001", o_.seriesEvery)),
        flag("--force",
             "write a series of more than 10000000 rows, or a video of more\n"
             "than 10000000 frames",
             o_.force),
        flag("--help", "show this text", o_.help),
        flag("--version", "show the version", o_.version),
    };
  }

  RunOptions& o_;
  bool& eventsGiven_;
};

bool videoOptionsAgree(const RunOptions& o, std::string& error) {
  const VideoOptions& v = o.video;
  const char* shaping = v.fps       ? "--fps"
                        : v.speed   ? "--speed"
                        : v.every   ? "--video-every"
                        : v.zoom    ? "--zoom"
                        : v.overlay ? "--overlay"
                                    : nullptr;
  if (v.file.empty() && shaping)
    error = std::string(shaping) + ": needs --video FILE";
  else if (v.every && v.speed)
    error = "--speed: frames are on ticks with --video-every, not on simulated time";
  else
    return true;
  return false;
}

// Options of the pictures that need pictures, or each other.
bool pictureOptionsAgree(const RunOptions& o, std::string& error) {
  const bool pictures = !o.framesDirectory.empty() || !o.video.file.empty();
  if (o.view && o.width)
    error = "--size: --view sets the picture's size, from its W and H";
  else if (!pictures && o.view)
    error = "--view: needs --frames DIR or --video FILE";
  else if (!pictures && o.colourByState)
    error = "--colour-by-state: needs --frames DIR or --video FILE";
  else
    return true;
  return false;
}

}  // namespace

bool parseRunOptions(int argc, const char* const* argv, RunOptions& options, std::string& error) {
  RunOptions o;
  bool eventsGiven = false;
  if (!RunTable(o, eventsGiven).table().parse(argc, argv, error)) return false;
  if ((o.until || o.untilClear) && !eventsGiven) o.events = unlimitedEvents;
  if (!videoOptionsAgree(o, error) || !pictureOptionsAgree(o, error)) return false;
  options = std::move(o);
  return true;
}

const std::optional<double>& RunOptions::parameter(std::string_view name) const {
  const ModelParameter* p = findModelParameter(name);
  assert(p);
  return parameters[static_cast<std::size_t>(p - modelParameters.data())];
}

std::optional<double>& RunOptions::parameter(std::string_view name) {
  return const_cast<std::optional<double>&>(std::as_const(*this).parameter(name));
}

std::string runUsage() {
  RunOptions unused;
  bool eventsGiven = false;
  return "Usage: formix-run [options]\n"
         "Runs the ant colony on headless windows, one event per tick as the run timer would.\n"
         "\n" +
         RunTable(unused, eventsGiven).table().help() +
         "\n"
         "Counts are whole numbers in decimal with an optional sign: N from -32768 to 32767\n"
         "(negative counts lay out nothing), --events from 0 and --every from 1 up to 2^63-1.\n"
         "Reals are decimal numbers with an optional sign, point and exponent (0.5, -.5, 1e-3)\n"
         "of magnitude at most 1e6. A value that begins with -- is taken for the next option.\n"
         "The run ends with the line\n"
         "  # end <events dispatched> good=<good food left> bad=<bad food left>\n"
         "followed by the time line of the control window (\" Zeit  \" and the time).\n";
}
