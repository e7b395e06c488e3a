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

// The design that a sweep of a design runs in a folder: the folder's up to
// that design when it ran it, the folder's grown by it when it keeps every
// run of the folder's, or the design alone in a folder without one.
struct FolderDesign {
  SweepDesign design;
  std::uint64_t folderRuns = 0;  // the runs of the folder's whole design, at least design's
  bool changed = false;          // new, or grown: the folder's file is to be written
};

// False with one line when the folder holds another design's runs.
bool designForFolder(const SweepFolder& folder, const Design& design,
                     std::optional<FolderDesign>& result, std::string& error);

// Writes the design to the folder when it changed; false with the reason.
bool keepFolderDesign(const SweepFolder& folder, const FolderDesign& design, std::string& error);
