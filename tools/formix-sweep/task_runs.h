// formix-sweep ... --run-index I, or --task T --runs-per-task K: the runs of
// one task of a job array (or of GNU parallel), one after the other. With
// --out DIR each run's row goes to DIR/tasks/I.json, whole or not at all, and
// a run whose row is there already, or in DIR/results.jsonl, is not made
// again; without, the rows go to the standard output. Tasks take no lock:
// many run into one folder at once, each writing rows of its own runs.
#pragma once

#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/sweep_call.h"

int runTaskRuns(const SweepCall& call, const Design& design);
