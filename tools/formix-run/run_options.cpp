#include "tools/formix-run/run_options.h"

#include <limits>
#include <string_view>
#include <vector>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "tools/formix-run/exact_number.h"
#include "tools/formix-run/option_words.h"

namespace {

constexpr long long maxSide = 4096;
constexpr long long countMax = std::numeric_limits<long long>::max();
constexpr long long maxFps = 240;
constexpr long long maxWorkers = 1024;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

struct Parser {
  int argc;
  const char* const* argv;
  int at = 1;
  ParsedOptions result;
  bool eventsGiven = false;

  bool fail(const std::string& message) {
    result.error = message;
    return false;
  }

  bool valueOf(const std::string& option, std::string& value) {
    if (at + 1 >= argc) return fail(option + ": missing value");
    const std::string_view next = argv[at + 1];
    if (looksLikeOption(next)) return fail(optionForValue(option, next));
    value = argv[++at];
    return true;
  }

  template <typename T>
  bool count(const std::string& option, long long low, long long high, T& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed = countIn(value, low, high);
    if (!parsed) return fail(notACount(option, value, low, high));
    target = static_cast<T>(*parsed);
    return true;
  }

  bool count16(const std::string& option, std::optional<std::int16_t>& target) {
    std::int16_t value = 0;
    if (!count(option, std::numeric_limits<std::int16_t>::min(),
               std::numeric_limits<std::int16_t>::max(), value))
      return false;
    target = value;
    return true;
  }

  bool real(const std::string& option, std::optional<double>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    target = realIn(value);
    if (!target) return fail(option + ": " + quotedWord(value) + " is not a real from -1e6 to 1e6");
    return true;
  }

  // WxH, each from 1 to 4096.
  bool size(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const std::size_t x = value.find('x');
    const auto side = [&](std::string_view text) {
      return text.empty() || !isDigit(text.front()) ? std::nullopt : countIn(text, 1, maxSide);
    };
    const auto w =
        x == std::string::npos ? std::nullopt : side(std::string_view(value).substr(0, x));
    const auto h =
        x == std::string::npos ? std::nullopt : side(std::string_view(value).substr(x + 1));
    if (!w || !h)
      return fail(option + ": " + quotedWord(value) + " is not WIDTHxHEIGHT, each from 1 to 4096");
    result.options.width = static_cast<int>(*w);
    result.options.height = static_cast<int>(*h);
    return true;
  }

  // X,Y,W,H: four reals.
  bool view(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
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
    if (!read || numbers.size() != 4)
      return fail(option + ": " + quotedWord(value) +
                  " is not X,Y,W,H: the corner and the size of a part of the plane in the "
                  "colony's coordinates, four reals");
    std::string why;
    result.options.view = checkedView({numbers[0], numbers[1], numbers[2], numbers[3]}, why);
    return result.options.view.has_value() || fail(option + ": " + quotedWord(value) + " " + why);
  }

  bool frames(const std::string& option) {
    if (!valueOf(option, result.options.framesDirectory)) return false;
    if (result.options.framesDirectory.empty())
      return fail(option + ": the directory name is empty");
    return true;
  }

  // --video and the options that shape it.
  bool videoOption(const std::string& name) {
    VideoOptions& v = result.options.video;
    if (name == "--video") {
      if (!valueOf(name, v.file)) return false;
      return !v.file.empty() || fail(name + ": the file name is empty");
    }
    if (name == "--fps") return count(name, 1, maxFps, v.fps.emplace());
    if (name == "--zoom") return count(name, 1, 64, v.zoom.emplace());
    if (name == "--overlay") return v.overlay = true;
    if (name == "--video-every") return count(name, 1, countMax, v.every.emplace());
    std::string value;
    if (!valueOf(name, value)) return false;
    v.speed = realIn(value);
    if (!v.speed || *v.speed <= 0)
      return fail(name + ": " + quotedWord(value) + " is not a real above 0, at most 1e6");
    return true;
  }

  bool videoOptionsAgree() {
    const VideoOptions& v = result.options.video;
    const char* shaping = v.fps       ? "--fps"
                          : v.speed   ? "--speed"
                          : v.every   ? "--video-every"
                          : v.zoom    ? "--zoom"
                          : v.overlay ? "--overlay"
                                      : nullptr;
    if (v.file.empty() && shaping) return fail(std::string(shaping) + ": needs --video FILE");
    if (v.every && v.speed)
      return fail("--speed: frames are on ticks with --video-every, not on simulated time");
    return true;
  }

  // Experiments: the seed, the summary, the time series and the ends by time or by clearing.
  bool seed(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed = countIn(value, 0, static_cast<long long>(maxSeed));
    if (!parsed)
      return fail(option + ": " + quotedWord(value) + " is not a count from 0 to " +
                  std::to_string(maxSeed) +
                  " (2^53 - 1, the largest seed that JSON readers holding numbers as doubles"
                  " keep exact)");
    result.options.seed = static_cast<std::uint64_t>(*parsed);
    return true;
  }

  bool summary(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    if (value != "json")
      return fail(option + ": " + quotedWord(value) + " is not a summary format (json)");
    result.options.jsonSummary = true;
    return true;
  }

  bool series(const std::string& option) {
    if (!valueOf(option, result.options.seriesFile)) return false;
    if (result.options.seriesFile.empty()) return fail(option + ": the file name is empty");
    return true;
  }

  // A real from `low` to 1e6.
  bool realFrom(const std::string& option, double low, const char* lowText,
                std::optional<double>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    target = realIn(value);
    if (!target || *target < low)
      return fail(option + ": " + quotedWord(value) + " is not a real from " + lowText + " to 1e6");
    return true;
  }

  // A row a simulated millisecond apart at the closest: the time line's own resolution.
  bool seriesEvery(const std::string& option) {
    return realFrom(option, 0.001, "0.001", result.options.seriesEvery);
  }

  bool option(const std::string& name) {
    RunOptions& o = result.options;
    if (name == "--help") return o.help = true;
    if (name == "--version") return o.version = true;
    if (name == "--trace") return o.trace = true;
    if (name == "--events") {
      eventsGiven = true;
      return count(name, 0, countMax, o.events);
    }
    if (name == "--frames") return frames(name);
    if (name == "--every") return count(name, 1, countMax, o.every);
    if (name == "--workers") return count(name, 1, maxWorkers, o.workers);
    if (name == "--size") return size(name);
    if (name == "--video" || name == "--fps" || name == "--speed" || name == "--video-every" ||
        name == "--zoom" || name == "--overlay")
      return videoOption(name);
    if (name == "--view") return view(name);
    if (name == "--colour-by-state") return o.colourByState = true;
    if (name == "--ants") return count16(name, o.ants);
    if (name == "--good") return count16(name, o.good);
    if (name == "--bad") return count16(name, o.bad);
    if (name == "--delay") return real(name, o.delay);
    if (name == "--bad-smell") return real(name, o.badSmell);
    if (name == "--good-smell") return real(name, o.goodSmell);
    if (name == "--max-turn") return real(name, o.maxTurn);
    if (name == "--walk-width") return real(name, o.walkWidth);
    if (name == "--turn-chance") return real(name, o.turnChance);
    if (name == "--search") return real(name, o.search);
    if (name == "--seed") return seed(name);
    if (name == "--summary") return summary(name);
    if (name == "--series") return series(name);
    if (name == "--series-every") return seriesEvery(name);
    if (name == "--until") return realFrom(name, 0.0, "0", o.until);
    if (name == "--until-clear") return o.untilClear = true;
    if (name == "--force") return o.force = true;
    return fail(escaped(name) + ": unknown option (see --help)");
  }

  // Options of the pictures that need pictures, or each other.
  bool pictureOptionsAgree() {
    const RunOptions& o = result.options;
    if (o.view && o.width) return fail("--size: --view sets the picture's size, from its W and H");
    const bool pictures = !o.framesDirectory.empty() || !o.video.file.empty();
    if (!pictures && o.view) return fail("--view: needs --frames DIR or --video FILE");
    if (!pictures && o.colourByState)
      return fail("--colour-by-state: needs --frames DIR or --video FILE");
    return true;
  }

  ParsedOptions parse() {
    for (; at < argc; ++at)
      if (!option(argv[at])) return result;
    RunOptions& o = result.options;
    if ((o.until || o.untilClear) && !eventsGiven) o.events = unlimitedEvents;
    if (videoOptionsAgree()) pictureOptionsAgree();
    return result;
  }
};

}  // namespace

ParsedOptions parseRunOptions(int argc, const char* const* argv) {
  Parser parser{argc, argv, 1, {}, false};
  return parser.parse();
}

std::string runUsage() {
  const auto real = [](double value) { return "(default " + shortestText(value) + ")"; };
  const auto count = [](int value) { return "(default " + std::to_string(value) + ")"; };
  return "Usage: formix-run [options]\n"
         "Runs the ant colony on headless windows, one event per tick as the run timer would.\n"
         "\n"
         "  --events N        events to dispatch (default 1000, and no limit with --until\n"
         "                    or --until-clear); stops early when none is pending\n"
         "  --ants N          number of ants " +
         count(numberOfAnts) +
         "\n"
         "  --delay S         simulated seconds between the ants' first steps " +
         real(antStartDelay) +
         "\n"
         "  --good N          good food items " +
         count(numberOfGoodFood) +
         "\n"
         "  --bad N           bad food items " +
         count(numberOfBadFood) +
         "\n"
         "  --bad-smell R     smell radius for bad food " +
         real(badFoodSmell) +
         "\n"
         "  --good-smell R    smell radius for good food " +
         real(goodFoodSmell) +
         "\n"
         "  --max-turn RAD    largest course deviation of a walk " +
         real(maxDirectionChange) +
         "\n"
         "  --walk-width W    homing radius and corridor half width " +
         real(walkWidth) +
         "\n"
         "  --turn-chance P   chance per walk step of a course change " +
         real(directionChange) +
         "\n"
         "  --search P        chance per search step of a new heading " +
         real(searchIntensity) +
         "\n"
         "  --trace           print one line per dispatched event:\n"
         "                    time kind receiver x y direction state active\n"
         "  --frames DIR      write the colony window as DIR/frame-000001.png, ... (DIR is made\n"
         "                    if missing; existing frames of the same names are replaced)\n"
         "  --every K         one frame after every K ticks (default 1)\n"
         "  --size WxH        client size of the colony window, 1x1 to 4096x4096\n"
         "                    (default: its client area at the initial 500 x 500 placement)\n"
         "  --view X,Y,W,H    show the part of the plane from the corner X,Y, W wide and H\n"
         "                    high, in the colony's coordinates (the hole at 0,0, the food\n"
         "                    within 0.4 of it; 800 pixels to a unit): -0.4,-0.4,0.8,0.8\n"
         "                    shows all the food. The pictures take its size\n"
         "  --colour-by-state draw each ant in the colour of its state\n"
         "  --workers N       threads that encode the frames and hash the trace for the\n"
         "                    summary, 1 to 1024 (default: the machine's cores less one)\n"
         "  --video FILE      encode the colony window as a video while the run goes; the\n"
         "                    extension chooses it: .mp4 (H.264), .webm (VP9), .gif (the\n"
         "                    picture's own colours) or .mkv (FFV1, lossless). Odd sizes are\n"
         "                    padded with a white row or column for .mp4 and .webm\n"
         "  --fps F           frames per second of video, 1 to 240 (default 25)\n"
         "  --speed X         simulated seconds per second of video (default 10): frame k\n"
         "                    shows the colony after the last event at or before k * X / F\n"
         "  --video-every K   instead, one video frame after every K ticks\n"
         "  --zoom K          each pixel of the picture a K x K square of the video, 1 to 64\n"
         "  --overlay         draw the simulated time, the ants out, the food left and home\n"
         "                    and a legend of the colours into the video (not into frames)\n"
         "  --until T         end with the last event at or before simulated second T\n"
         "  --until-clear     end once no food is left outside the hole\n"
         "  --seed S          start the random sequences from S (0 to 2^53-1); without it\n"
         "                    they start as in formix\n"
         "  --summary json    end with one JSON object instead of the two end lines\n"
         "  --series FILE     write a CSV row every --series-every simulated seconds:\n"
         "                    time,events,good_left,bad_left,good_home,bad_away and the\n"
         "                    ants in each state\n"
         "  --series-every T  simulated seconds between two rows, 0.001 to 1e6 (default 1)\n"
         "  --force           write a series of more than 10000000 rows, or a video of more\n"
         "                    than 10000000 frames\n"
         "  --help            show this text\n"
         "  --version         show the version\n"
         "\n"
         "Counts are whole numbers in decimal with an optional sign: N from -32768 to 32767\n"
         "(negative counts lay out nothing), --events from 0 and --every from 1 up to 2^63-1.\n"
         "Reals are decimal numbers with an optional sign, point and exponent (0.5, -.5, 1e-3)\n"
         "of magnitude at most 1e6. A value that begins with -- is taken for the next option.\n"
         "The run ends with the line\n"
         "  # end <events dispatched> good=<good food left> bad=<bad food left>\n"
         "followed by the time line of the control window (\" Zeit  \" and the time).\n";
}
