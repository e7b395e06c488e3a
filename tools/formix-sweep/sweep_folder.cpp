/*
 * Names the series files, makes directories and words counts and missing runs for messages.
 */
#include "tools/formix-sweep/sweep_folder.h"

#include <cstdio>
#include <filesystem>

std::string SweepFolder::series(std::uint64_t index) const {
  char name[32];
  // Index 17 gives /run-000017.csv; six digits are a minimum, and even a 20-digit index fits the
  // buffer.
  std::snprintf(name, sizeof name, "/run-%06llu.csv", static_cast<unsigned long long>(index));
  return seriesFolder() + name;
}

bool makeDirectory(const std::string& path, std::string& error) {
  std::error_code failed;
  std::filesystem::create_directories(path, failed);
  if (failed) error = path + ": cannot make the directory: " + failed.message();
  return !failed;
}

std::string missingRuns(std::uint64_t runs, const std::vector<std::uint64_t>& present) {
  constexpr std::size_t shown = 5;
  std::uint64_t there = 0;
  std::vector<std::uint64_t> first;
  std::size_t at = 0;
  // Walks both ascending sequences side by side: at only moves forward, so an unsorted present
  // would report runs as missing that are there. The walk stops at one index more than is shown.
  for (std::uint64_t index = 0; index < runs && first.size() <= shown; ++index) {
    while (at < present.size() && present[at] < index) ++at;
    if (at < present.size() && present[at] == index) continue;
    first.push_back(index);
  }
  // Indexes at or past runs do not count as present.
  for (const std::uint64_t index : present) there += index < runs;
  if (there == runs) return {};
  std::string text = std::to_string(runs - there) + " of " + counted(runs, "run") +
                     (runs - there == 1 ? " is" : " are") + " missing: ";
  for (std::size_t i = 0; i < first.size() && i < shown; ++i)
    text += (i ? ", " : "") + std::to_string(first[i]);
  // With 8 missing, five are listed and ", ..." follows.
  return text + (runs - there > shown ? ", ..." : "");
}

std::string counted(std::uint64_t count, const std::string& one) {
  return counted(count, one, one + "s");
}

std::string counted(std::uint64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}
