/*
 * Decides which design a sweep runs in a folder, and reads and writes the file that records it.
 * designForFolder reads the stored design and compares it with the requested one, but writes
 * nothing; keepFolderDesign writes the outcome later, and only if it changed. A caller can thus
 * check the folder's rows in between and leave the file alone when they do not fit.
 */
#include "tools/formix-sweep/folder_design.h"

#include <string>

#include "tools/common/regular_file.h"
#include "tools/common/whole_file.h"

namespace {

bool writeFolderDesign(const SweepFolder& folder, const SweepDesign& design, std::string& error) {
  WholeFile file(folder.design());
  if (file.write(design.description().dump() + "\n", error) && file.commit(error)) return true;
  error = folder.design() + ": cannot write the design: " + error;
  return false;
}

}  // namespace

bool readFolderDesign(const SweepFolder& folder, std::optional<SweepDesign>& design,
                      std::string& error) {
  design.reset();
  std::string text;
  const FileRead read = readRegularFile(folder.design(), text, error);
  // A missing file is success with `design` left empty; any other failed read returns false.
  if (read != FileRead::read) return read == FileRead::missing;
  // With exceptions off, text that is not JSON gives a discarded value instead of throwing, and
  // fromDescription gets to judge it.
  const auto parsed = nlohmann::ordered_json::parse(text, nullptr, false);
  if (SweepDesign::fromDescription(parsed, design, error)) return true;
  error = folder.design() + ": " + error;
  return false;
}

bool designForFolder(const SweepFolder& folder, const Design& design,
                     std::optional<FolderDesign>& result, std::string& error) {
  std::optional<SweepDesign> stored;
  if (!readFolderDesign(folder, stored, error)) return false;
  if (!stored) {
    result.emplace(FolderDesign{SweepDesign(design), design.size(), true});
    return true;
  }
  const std::uint64_t folderRuns = stored->size();
  // Tried before growing, so that an earlier, smaller design still runs in a folder that has
  // outgrown it. With 20 runs asked for and 30 stored, the result has folderRuns 30 and is
  // unchanged.
  if (std::optional<SweepDesign> earlier = stored->upTo(design)) {
    result.emplace(FolderDesign{std::move(*earlier), folderRuns, false});
    return true;
  }
  std::string why;
  if (!stored->grow(design, why)) {
    error = folder.path + " holds another design's results, which this one does not grow: " + why +
            " (a grown design keeps every run and adds replicates, values or rows)";
    return false;
  }
  // The size is read before the design is moved from.
  const std::uint64_t grownRuns = stored->size();
  result.emplace(FolderDesign{std::move(*stored), grownRuns, true});
  return true;
}

bool keepFolderDesign(const SweepFolder& folder, const FolderDesign& design, std::string& error) {
  return !design.changed || writeFolderDesign(folder, design.design, error);
}
