// formix-sweep ... --out DIR: every run of the design not yet in
// DIR/results.jsonl, on worker processes of this machine, each row appended
// as its run ends. The folder is locked while it runs; started again, the
// sweep resumes, and a grown design runs only its new runs.
#pragma once

#include "tools/formix-sweep/design.h"
#include "tools/formix-sweep/sweep_call.h"

int runLocally(const SweepCall& call, const Design& design);
