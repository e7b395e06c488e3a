// formix-sweep DIR --merge: the task rows of DIR/tasks gathered into
// DIR/results.jsonl, as often as one likes (a run there already stays once;
// a retried run's success takes the place of its failure), and what the
// folder's design still lacks: the runs missing, the runs failed.
#pragma once

#include <vector>

#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/sweep_call.h"
#include "tools/formix-sweep/sweep_folder.h"

// Merges, under the caller's lock of the folder; `rows` holds the folder's
// rows then. allSucceeded, or badUsage after the reason.
int mergeTasks(const SweepFolder& folder, std::vector<Row>& rows);

// Says how many runs of the folder's design are missing (and which, up to a
// few) or failed: someFailed when any is, else allSucceeded.
int reportMissing(const SweepFolder& folder, const std::vector<Row>& rows);

// --merge: locks the folder, merges and reports.
int mergeFolder(const SweepCall& call);
