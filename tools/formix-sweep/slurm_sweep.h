// formix-sweep ... --slurm --out DIR: the sweep as a Slurm job array,
// DIR/sweep.sbatch, of the blocks of runs that are still to make; with
// --submit handed to sbatch, and with --wait waited for and merged. The folder
// is locked from writing the script to the merge.
#pragma once

#include <string>

#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/sweep_call.h"

// `designPath` is the CSV design's path, empty for a grid or a sample.
int runOnSlurm(const SweepCall& call, const Design& design, const std::string& designPath);
