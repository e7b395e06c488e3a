#include "tools/formix-run/run/run_progress.h"

#include <unistd.h>

#include <cmath>
#include <utility>

namespace {

constexpr auto quietStart = std::chrono::seconds(1);
constexpr std::uint64_t eventsBetweenLooks = 256;  // the clock is read this seldom

std::string framesNote(std::uint64_t frames) {
  return std::to_string(frames) + (frames == 1 ? " frame" : " frames");
}

}  // namespace

RunProgress::RunProgress(std::FILE* out, std::uint64_t events, std::optional<double> until,
                         std::function<std::uint64_t()> frames)
    : out_(out),
      total_(events),
      bySimulatedTime_(events == unlimitedEvents && until),
      frames_(std::move(frames)) {
  if (bySimulatedTime_) total_ = static_cast<std::uint64_t>(std::ceil(*until));
}

bool RunProgress::canShowOn(std::FILE* out) { return isatty(fileno(out)) != 0; }

bool RunProgress::eventDispatched(const DispatchedEvent& event, std::string&) {
  done_ = bySimulatedTime_ ? static_cast<std::uint64_t>(event.time) : event.number;
  if (event.number % eventsBetweenLooks != 0) return true;
  if (!bar_) {
    if (std::chrono::steady_clock::now() - start_ < quietStart) return true;
    bar_.emplace(out_, total_, bySimulatedTime_ ? "simulated s" : "events", start_);
  }
  bar_->update(done_, 0, framesNote(frames_()));
  return true;
}

bool RunProgress::runEnded(std::string&) {
  if (bar_) {
    bar_->update(done_, 0, framesNote(frames_()));
    bar_->finish();
  }
  return true;
}
