#include "formix-run/run_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

constexpr double realLimit = 1e6;
constexpr long long maxSide = 4096;
constexpr long long maxFps = 240;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips a run of digits; returns how many there were.
std::size_t skipDigits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - start;
}

void skipSign(std::string_view text, std::size_t& at) {
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
}

// [+-]digits
bool isInteger(std::string_view text) {
  std::size_t at = 0;
  skipSign(text, at);
  return skipDigits(text, at) > 0 && at == text.size();
}

// [+-](digits[.digits] | .digits)[(e|E)[+-]digits]
bool isDecimal(std::string_view text) {
  std::size_t at = 0;
  skipSign(text, at);
  std::size_t mantissaDigits = skipDigits(text, at);
  if (at < text.size() && text[at] == '.') {
    ++at;
    mantissaDigits += skipDigits(text, at);
  }
  if (mantissaDigits == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    skipSign(text, at);
    if (skipDigits(text, at) == 0) return false;
  }
  return at == text.size();
}

// Digits with an optional sign, within [low, high].
std::optional<long long> integerIn(const std::string& text, long long low, long long high) {
  if (!isInteger(text)) return std::nullopt;
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> decimal(const std::string& text) {
  if (!isDecimal(text)) return std::nullopt;
  const double value = std::strtod(text.c_str(), nullptr);
  if (!std::isfinite(value) || std::fabs(value) > realLimit) return std::nullopt;
  return value;
}

struct Parser {
  int argc;
  const char* const* argv;
  int at = 1;
  ParsedOptions result;

  bool fail(const std::string& message) {
    result.error = message;
    return false;
  }

  bool valueOf(const std::string& option, std::string& value) {
    if (at + 1 >= argc) return fail(option + ": missing value");
    value = argv[++at];
    return true;
  }

  bool count(const std::string& option, std::optional<std::int16_t>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed = integerIn(value, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
    if (!parsed) return fail(option + ": '" + value + "' is not an integer from -32768 to 32767");
    target = static_cast<std::int16_t>(*parsed);
    return true;
  }

  bool real(const std::string& option, std::optional<double>& target) {
    std::string value;
    if (!valueOf(option, value)) return false;
    target = decimal(value);
    if (!target) return fail(option + ": '" + value + "' is not a decimal number from -1e6 to 1e6");
    return true;
  }

  bool events(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed =
        value.front() == '-' ? std::nullopt : integerIn(value, 0, std::numeric_limits<long long>::max());
    if (!parsed) return fail(option + ": '" + value + "' is not a non-negative integer");
    result.options.events = static_cast<std::uint64_t>(*parsed);
    return true;
  }

  bool every(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const auto parsed = integerIn(value, 1, std::numeric_limits<long long>::max());
    if (!parsed || value.front() == '+') return fail(option + ": '" + value + "' is not a positive integer");
    result.options.every = static_cast<std::uint64_t>(*parsed);
    return true;
  }

  // WxH, each from 1 to 4096.
  bool size(const std::string& option) {
    std::string value;
    if (!valueOf(option, value)) return false;
    const std::size_t x = value.find('x');
    const auto side = [&](const std::string& text) {
      return text.empty() || !isDigit(text.front()) ? std::nullopt : integerIn(text, 1, maxSide);
    };
    const auto w = x == std::string::npos ? std::nullopt : side(value.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : side(value.substr(x + 1));
    if (!w || !h) return fail(option + ": '" + value + "' is not WIDTHxHEIGHT, each from 1 to 4096");
    result.options.width = static_cast<int>(*w);
    result.options.height = static_cast<int>(*h);
    return true;
  }

  bool frames(const std::string& option) {
    if (!valueOf(option, result.options.framesDirectory)) return false;
    if (result.options.framesDirectory.empty()) return fail(option + ": the directory name is empty");
    return true;
  }

  // Digits without a sign, from 1 to `high`.
  static std::optional<long long> positive(const std::string& text, long long high) {
    return text.empty() || !isDigit(text.front()) ? std::nullopt : integerIn(text, 1, high);
  }

  // --video and the options that shape it.
  bool videoOption(const std::string& name) {
    VideoOptions& v = result.options.video;
    std::string value;
    if (!valueOf(name, value)) return false;
    if (name == "--video") {
      v.file = value;
      return !value.empty() || fail(name + ": the file name is empty");
    }
    if (name == "--fps") {
      const auto parsed = positive(value, maxFps);
      if (!parsed) return fail(name + ": '" + value + "' is not an integer from 1 to 240");
      v.fps = static_cast<int>(*parsed);
      return true;
    }
    if (name == "--speed") {
      v.speed = decimal(value);
      if (!v.speed || *v.speed <= 0)
        return fail(name + ": '" + value + "' is not a decimal number above 0, at most 1e6");
      return true;
    }
    const auto parsed = positive(value, std::numeric_limits<long long>::max());
    if (!parsed) return fail(name + ": '" + value + "' is not a positive integer");
    v.every = static_cast<std::uint64_t>(*parsed);
    return true;
  }

  bool videoOptionsAgree() {
    const VideoOptions& v = result.options.video;
    const char* shaping = v.fps ? "--fps" : v.speed ? "--speed" : v.every ? "--video-every" : nullptr;
    if (v.file.empty() && shaping) return fail(std::string(shaping) + ": needs --video FILE");
    if (v.every && v.speed)
      return fail("--speed: frames are on ticks with --video-every, not on simulated time");
    return true;
  }

  bool option(const std::string& name) {
    RunOptions& o = result.options;
    if (name == "--help") return o.help = true;
    if (name == "--trace") return o.trace = true;
    if (name == "--events") return events(name);
    if (name == "--frames") return frames(name);
    if (name == "--every") return every(name);
    if (name == "--size") return size(name);
    if (name == "--video" || name == "--fps" || name == "--speed" || name == "--video-every")
      return videoOption(name);
    if (name == "--ants") return count(name, o.ants);
    if (name == "--good") return count(name, o.good);
    if (name == "--bad") return count(name, o.bad);
    if (name == "--delay") return real(name, o.delay);
    if (name == "--bad-smell") return real(name, o.badSmell);
    if (name == "--good-smell") return real(name, o.goodSmell);
    if (name == "--max-turn") return real(name, o.maxTurn);
    if (name == "--walk-width") return real(name, o.walkWidth);
    if (name == "--turn-chance") return real(name, o.turnChance);
    if (name == "--search") return real(name, o.search);
    return fail(name + ": unknown option (see --help)");
  }

  ParsedOptions parse() {
    for (; at < argc; ++at)
      if (!option(argv[at])) return result;
    videoOptionsAgree();
    return result;
  }
};

}  // namespace

ParsedOptions parseRunOptions(int argc, const char* const* argv) {
  Parser parser{argc, argv, 1, {}};
  return parser.parse();
}

const char* runUsage() {
  return "Usage: formix-run [options]\n"
         "Runs the ant colony on headless windows, one event per tick as the run timer would.\n"
         "\n"
         "  --events N        events to dispatch (default 1000); stops early when none is pending\n"
         "  --ants N          number of ants (default 2)\n"
         "  --delay S         simulated seconds between the ants' first steps (default 1)\n"
         "  --good N          good food items (default 10)\n"
         "  --bad N           bad food items (default 20)\n"
         "  --bad-smell R     smell radius for bad food (default 0.08)\n"
         "  --good-smell R    smell radius for good food (default 0.12)\n"
         "  --max-turn RAD    largest course deviation of a walk (default 0.5235987755982988)\n"
         "  --walk-width W    homing radius and corridor half width (default 0.0125)\n"
         "  --turn-chance P   chance per walk step of a course change (default 0.37)\n"
         "  --search P        chance per search step of a new heading (default 0.14)\n"
         "  --trace           print one line per dispatched event:\n"
         "                    time kind receiver x y direction state active\n"
         "  --frames DIR      write the colony window as DIR/frame-000001.png, ... (DIR is made\n"
         "                    if missing; existing frames of the same names are replaced)\n"
         "  --every K         one frame after every K ticks (default 1)\n"
         "  --size WxH        client size of the colony window, 1x1 to 4096x4096\n"
         "                    (default: its client area at the initial 500 x 500 placement)\n"
         "  --video FILE      encode the colony window as a video while the run goes; the\n"
         "                    extension chooses it: .mp4 (H.264), .webm (VP9), .gif (the\n"
         "                    picture's own colours) or .mkv (FFV1, lossless). Odd sizes are\n"
         "                    padded with a white row or column for .mp4 and .webm\n"
         "  --fps F           frames per second of video, 1 to 240 (default 25)\n"
         "  --speed X         simulated seconds per second of video (default 10): frame k\n"
         "                    shows the colony after the last event at or before k * X / F\n"
         "  --video-every K   instead, one video frame after every K ticks\n"
         "  --help            show this text\n"
         "\n"
         "Counts range over -32768..32767 (negative counts lay out nothing); reals are\n"
         "decimal numbers of magnitude at most 1e6. The run ends with the line\n"
         "  # end <events dispatched> good=<good food left> bad=<bad food left>\n"
         "followed by the time line of the control window (\" Zeit  \" and the time).\n";
}
