// A progress bar for a run that takes a while: the events dispatched of those
// asked for (or the simulated seconds of --until), the frames taken, the time elapsed and an
// estimate of the time left, redrawn in place on the standard error stream. It shows only on a
// terminal, and only once the run has gone on for a second, so a short run
// or one whose standard error is a pipe or a file sees nothing of it.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "tools/common/progress_bar.h"
#include "tools/common/run_observer.h"
#include "tools/common/run_options.h"

class RunProgress : public RunObserver {
 public:
  // `frames` answers how many frames were taken so far. A run without an event
  // limit that ends by simulated time counts simulated seconds of `until`.
  RunProgress(std::FILE* out, std::uint64_t events, std::optional<double> until,
              std::function<std::uint64_t()> frames);

  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;
  bool runEnded(std::string& error) override;

  // Whether a bar may show on `out` at all: it is a terminal.
  [[nodiscard]] static bool canShowOn(std::FILE* out);

 private:
  std::FILE* out_;
  std::uint64_t total_;
  bool bySimulatedTime_;
  std::function<std::uint64_t()> frames_;
  std::uint64_t done_ = 0;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::optional<ProgressBar> bar_;
};
