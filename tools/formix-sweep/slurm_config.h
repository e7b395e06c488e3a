// How a sweep cuts its runs into the tasks of a Slurm job array: a block of
// runs per task, enough that the array fits the cluster's MaxArraySize and
// that a task holds work enough to be worth scheduling (a task costs Slurm
// about a second to start and end, a short run a few milliseconds).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/formix-sweep/design.h"

// Slurm's own default, for a cluster whose configuration cannot be read.
inline constexpr std::uint64_t defaultMaxArraySize = 1001;

// The MaxArraySize in the text of `scontrol show config`.
[[nodiscard]] std::optional<std::uint64_t> maxArraySizeIn(const std::string& config);

// The seconds a run takes by a rough estimate: starting formix-run, and its
// events (its limit, or nine a simulated second for each ant until --until).
[[nodiscard]] double estimatedSeconds(const DesignRun& run);

// Runs per task for `runs` runs of `secondsPerRun` each: ceil(runs / K) tasks
// at most `maxArraySize`, and K at least enough for ten seconds of work.
[[nodiscard]] std::uint64_t runsPerTaskFor(std::uint64_t runs, std::uint64_t maxArraySize,
                                           double secondsPerRun);
