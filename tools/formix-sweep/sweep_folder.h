// The files of a sweep's folder DIR: results.jsonl (a row per run),
// tasks/I.json (run I's row as a task made it), series/run-I.csv (its time
// series), design.json (the design, as it grew) and sweep.lock (held while a
// sweep writes there).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SweepFolder {
  std::string path;

  [[nodiscard]] std::string results() const { return path + "/results.jsonl"; }
  [[nodiscard]] std::string tasks() const { return path + "/tasks"; }
  [[nodiscard]] std::string task(std::uint64_t index) const {
    return tasks() + "/" + std::to_string(index) + ".json";
  }
  [[nodiscard]] std::string seriesFolder() const { return path + "/series"; }
  [[nodiscard]] std::string series(std::uint64_t index) const;
  [[nodiscard]] std::string design() const { return path + "/design.json"; }
  [[nodiscard]] std::string lock() const { return path + "/sweep.lock"; }
};

// Makes the folder and those below it; false with the reason.
bool makeDirectory(const std::string& path, std::string& error);

// "3 of 5000 runs are missing: 17, 256, 4001"; empty when none of 0..runs-1
// is. `present` holds the indexes there, in ascending order.
[[nodiscard]] std::string missingRuns(std::uint64_t runs,
                                      const std::vector<std::uint64_t>& present);

// "1 run", "2 runs"; "1 trajectory", "2 trajectories".
[[nodiscard]] std::string counted(std::uint64_t count, const std::string& one);
[[nodiscard]] std::string counted(std::uint64_t count, const std::string& one,
                                  const std::string& many);
