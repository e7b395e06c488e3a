// Command line of the headless driver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "antmodel/model_parameters.h"
#include "tools/common/plane_view.h"
#include "tools/common/video_options.h"
#include "tools/common/worker_pool.h"

// The event limit of a run that stops by simulated time or by clearing, unless --events is given.
inline constexpr std::uint64_t unlimitedEvents = UINT64_MAX;

// Seeds stay below 2^53, so that every JSON reader, also one that holds numbers as doubles, keeps
// them exact.
inline constexpr std::uint64_t maxSeed = (std::uint64_t{1} << 53) - 1;

struct RunOptions {
  std::uint64_t events = 1000;  // unlimitedEvents: no limit
  bool trace = false;
  std::string framesDirectory;  // empty: no frames
  std::uint64_t every = 1;      // ticks between two frames
  // Threads that encode the frames, and that hash the trace for the summary.
  unsigned workers = WorkerPool::spareCores();
  // Client size of the colony window; unset: its area at the initial placement.
  std::optional<int> width, height;
  // The part of the plane the pictures show, which sets the size; unset: the
  // window's from its top left corner.
  std::optional<PlaneView> view;
  bool colourByState = false;  // each ant drawn in the colour of its state
  VideoOptions video;
  bool help = false;
  bool version = false;
  // The model's parameters in the order of modelParameters; unset values keep the model's own.
  std::array<std::optional<double>, modelParameterCount> parameters;

  // Experiments: unset, the random sequences start as they always have.
  std::optional<std::uint64_t> seed;
  bool jsonSummary = false;           // one JSON object in place of the end lines
  std::string seriesFile;             // empty: no time series
  std::optional<double> seriesEvery;  // simulated seconds between two rows; unset: 1
  // Ends: the run stops after the last event at or before `until`, or once no food is left
  // outside the hole; with either and no --events, it has no event limit.
  std::optional<double> until;
  bool untilClear = false;
  // A series or a video beyond the bounds that guard against slips (10^7 rows, 10^7 frames).
  bool force = false;

  // The value given to the model parameter of that name, which must be one.
  [[nodiscard]] const std::optional<double>& parameter(std::string_view name) const;
  [[nodiscard]] std::optional<double>& parameter(std::string_view name);
};

// The command line (the program's name first) into `options`; false with one
// line in `error` when it is not valid.
[[nodiscard]] bool parseRunOptions(int argc, const char* const* argv, RunOptions& options,
                                   std::string& error);

// The defaults it names are the model's parameters as they stand.
[[nodiscard]] std::string runUsage();
