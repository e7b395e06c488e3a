// What formix-sweep DIR tells of a sweep's folder without running anything:
// the table per combination (--table) or per run (--table --per-run), the
// long table of every run's series (--series-table), and the sensitivity of
// a measure (--sensitivity). Rows there twice are counted once and said so;
// runs of the design not there yet are said on the standard error stream.
#pragma once

#include "tools/formix-sweep/sweep_call.h"

int printTable(const SweepCall& call);
int printSeriesTable(const SweepCall& call);
int printSensitivity(const SweepCall& call);
