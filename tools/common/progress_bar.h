// A one-line progress bar on a terminal: a bar, done of total, how many
// failed, a note of the caller's, the time elapsed and an estimate of the
// time left. Redrawn in place
// at most ten times a second; silent when the stream is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

class ProgressBar {
 public:
  // `unit` names what is counted ("runs", "frames"); the time elapsed counts
  // from `start`.
  ProgressBar(std::FILE* out, std::uint64_t total, std::string unit,
              std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now());
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `note` follows the counts ("542 frames").
  void update(std::uint64_t done, std::uint64_t failed = 0, std::string note = {});
  // Draws the last state and ends the line.
  void finish();

  // The line for these figures, `width` columns at most: what is drawn.
  [[nodiscard]] static std::string line(std::uint64_t done, std::uint64_t failed,
                                        std::uint64_t total, const std::string& unit,
                                        double elapsedSeconds, std::size_t width,
                                        const std::string& note = {});

 private:
  void draw();

  std::FILE* out_;
  bool shown_;
  std::uint64_t total_;
  std::string unit_;
  std::uint64_t done_ = 0, failed_ = 0;
  std::string note_;
  bool finished_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawn_{};
};
