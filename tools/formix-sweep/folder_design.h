// DIR/design.json: the design a sweep's folder holds, as it grew, so that
// every sweep, task and table in the folder numbers its runs alike.
#pragma once

#include <optional>
#include <string>

#include "tools/formix-sweep/sweep_design.h"
#include "tools/formix-sweep/sweep_folder.h"

// The folder's design; none when it has no design.json. False with the
// reason when the file is not a design.
bool readFolderDesign(const SweepFolder& folder, std::optional<SweepDesign>& design,
                      std::string& error);

// The design that a sweep of `design` into the folder runs: the folder's up
// to `design` when it ran that design, the folder's grown by `design` when
// that keeps every run of it, or `design` alone in a folder without one.
// With `keep`, a new or grown design is written to the folder. `folderRuns`
// tells the runs of the folder's whole design (more than the result's for an
// earlier design). False with one line when the folder holds another
// design's runs.
bool designForFolder(const SweepFolder& folder, const Design& design, bool keep,
                     std::optional<SweepDesign>& result, std::string& error,
                     std::uint64_t* folderRuns = nullptr);
