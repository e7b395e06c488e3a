// What the sweep's end-to-end tests share: a folder to sweep into, the built
// formix-sweep, and the rows of a results file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/temporary_folder.h"
#include "tools/tests/tool_runs.h"

namespace tooltest {

struct SweepTest : testing::Test {
  const test_support::TemporaryFolder folder;
  const std::filesystem::path directory = folder.path();

  [[nodiscard]] std::string at(const std::string& name) const {
    return (directory / name).string();
  }
  static ProgramRun sweep(const Words& arguments, const RunConditions& conditions = {}) {
    return runTool(FORMIX_SWEEP_PATH, arguments, conditions);
  }
  [[nodiscard]] std::string csv(const std::string& name, const std::string& text) const {
    std::ofstream(at(name)) << text;
    return at(name);
  }
};

// The rows by index, without the wall time, one text each.
inline std::vector<std::string> rowsOf(const std::string& path) {
  std::vector<nlohmann::ordered_json> rows;
  for (const std::string& line : linesOf(fileText(path)))
    rows.push_back(nlohmann::ordered_json::parse(line));
  std::sort(rows.begin(), rows.end(),
            [](const auto& a, const auto& b) { return a["index"] < b["index"]; });
  std::vector<std::string> texts;
  for (nlohmann::ordered_json& row : rows) {
    if (row["summary"].is_object()) row["summary"].erase("wall_seconds");
    texts.push_back(row.dump());
  }
  return texts;
}

}  // namespace tooltest
