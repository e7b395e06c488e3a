// How long the run waits on a program it started. Without a stop signal, as
// long as the program keeps within its time limit, if it has one (a slow
// encoder is still an encoder); once SIGINT or SIGTERM has arrived, as long as
// it shows signs of work, never `grace` without one, so that a stopped or
// stuck program cannot hold the run that the user wants ended.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

class Patience {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::seconds grace{5};

  // No limit but the grace after a signal.
  Patience() = default;
  explicit Patience(Clock::duration limit) : deadline_(Clock::now() + limit) {}

  // Whether to give up now. `work` counts what the program has done so far
  // (bytes taken or written): a count that grew is a sign of work.
  [[nodiscard]] bool exhausted(std::uint64_t work = 0);
  // Whether the last give-up was the time limit's, not the grace's.
  [[nodiscard]] bool timedOut() const { return timedOut_; }

 private:
  std::optional<Clock::time_point> deadline_;
  std::optional<Clock::time_point> lastWork_;  // once a stop signal has arrived
  std::uint64_t work_ = 0;
  bool timedOut_ = false;
};
