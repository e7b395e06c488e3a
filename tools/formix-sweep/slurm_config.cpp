/*
 * Estimates what a run costs and from that how many runs one array task should make. The figures
 * only steer the size of the blocks, so a rough estimate is enough.
 */
#include "tools/formix-sweep/slurm_config.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

constexpr double startSeconds = 0.02;
constexpr double secondsPerEvent = 5e-7;
constexpr double taskSeconds = 10;
// A run with neither an event limit nor a time: about a field cleared by a few ants.
constexpr double eventsUntilClear = 100000;

// The first setting of that name counts. Its value must be a number, as std::stod throws
// otherwise.
std::optional<double> settingOf(const DesignRun& run, const std::string& name) {
  for (const auto& [setting, value] : run.settings)
    if (setting == name) return std::stod(value);
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> maxArraySizeIn(const std::string& config) {
  std::istringstream lines(config);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("MaxArraySize", 0) != 0) continue;
    const std::size_t digits = line.find_first_of("0123456789", line.find('='));
    if (line.find('=') == std::string::npos || digits == std::string::npos) return std::nullopt;
    // At most 18 digits are taken, which always fit 64 bits, so std::stoull cannot overflow.
    const std::uint64_t size = std::stoull(line.substr(digits, 18));
    return size > 0 ? std::optional(size) : std::nullopt;
  }
  return std::nullopt;
}

double estimatedSeconds(const DesignRun& run) {
  const auto until = settingOf(run, "until");
  const double ants = std::max(1.0, settingOf(run, "ants").value_or(2));
  double events = settingOf(run, "events").value_or(until || run.untilClear ? HUGE_VAL : 1000);
  // 2 ants until 100 make 9 * 2 * 100 = 1800 events, or 0.02 + 0.0009 = 0.0209 seconds.
  if (until) events = std::min(events, 9 * ants * *until);
  if (std::isinf(events)) events = eventsUntilClear;
  return startSeconds + events * secondsPerEvent;
}

std::uint64_t runsPerTaskFor(std::uint64_t runs, std::uint64_t maxArraySize, double secondsPerRun) {
  // Rounded up: 2500 runs in at most 1001 tasks need 3 each. At 0.0209 seconds a run `worth` is
  // 479 and wins; the clamp keeps a sweep of 100 runs at 100, a single task.
  const std::uint64_t fitting = (runs + maxArraySize - 1) / maxArraySize;
  const auto worth = static_cast<std::uint64_t>(std::ceil(taskSeconds / secondsPerRun));
  return std::clamp<std::uint64_t>(std::max(fitting, worth), 1, std::max<std::uint64_t>(runs, 1));
}
