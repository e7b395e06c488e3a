#include "tools/formix-sweep/results_table.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "tools/common/exact_number.h"
#include "tools/formix-sweep/csv.h"

namespace {

struct Figures {
  std::vector<double> values;

  void add(double value) { values.push_back(value); }
  [[nodiscard]] std::size_t count() const { return values.size(); }
  [[nodiscard]] std::optional<double> average() const {
    return values.empty() ? std::nullopt : std::optional(meanAndDeviation(values).mean);
  }
  [[nodiscard]] std::optional<double> spread(SpreadKind kind) const {
    if (values.size() < 2) return std::nullopt;
    return spreadOf(kind, *meanAndDeviation(values).deviation, values.size());
  }
};

struct Group {
  Row options;  // without the seed
  std::size_t runs = 0, failed = 0;
  Figures goodHome, clearTime;
};

std::string number(std::optional<double> value, bool csv) {
  if (!value) return csv ? "" : "-";
  if (csv) return shortestText(*value);
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", *value);
  return text;
}

std::string valueText(const Row& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::vector<Group> groupsOf(const std::vector<Row>& rows) {
  std::vector<Group> groups;
  std::map<std::string, std::size_t> where;
  std::vector<const Row*> sorted;
  for (const Row& row : rows) sorted.push_back(&row);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Row* a, const Row* b) {
    return (*a)["index"].get<std::uint64_t>() < (*b)["index"].get<std::uint64_t>();
  });
  for (const Row* row : sorted) {
    Row options = row->value("options", Row::object());
    options.erase("seed");
    const auto [at, added] = where.try_emplace(options.dump(), groups.size());
    if (added) groups.push_back({options, 0, 0, {}, {}});
    Group& group = groups[at->second];
    ++group.runs;
    if (!succeeded(*row)) {
      ++group.failed;
      continue;
    }
    const Row& summary = (*row)["summary"];
    if (summary.contains("good_home") && summary["good_home"].is_number())
      group.goodHome.add(summary["good_home"].get<double>());
    if (summary.contains("clear_time") && summary["clear_time"].is_number())
      group.clearTime.add(summary["clear_time"].get<double>());
  }
  return groups;
}

// The parameters whose values differ between the groups, or that the design varies.
std::vector<std::string> variedKeys(const std::vector<Group>& groups,
                                    const std::vector<std::string>& designed) {
  std::vector<std::string> keys;
  if (groups.empty()) return keys;
  for (const auto& item : groups.front().options.items()) {
    const bool varies = std::any_of(groups.begin(), groups.end(), [&](const Group& group) {
      return !group.options.contains(item.key()) || group.options[item.key()] != item.value();
    });
    if (varies || std::find(designed.begin(), designed.end(), item.key()) != designed.end())
      keys.push_back(item.key());
  }
  return keys;
}

}  // namespace

std::string resultsTable(const std::vector<Row>& rows, const TableLayout& layout) {
  const std::vector<Group> groups = groupsOf(rows);
  const std::vector<std::string> keys = variedKeys(groups, layout.varied);
  const std::string spread = std::string("_") + spreadKindName(layout.spread);
  std::vector<std::vector<std::string>> cells;
  std::vector<std::string> header = keys;
  for (const std::string& name :
       std::vector<std::string>{"runs", "failed", "good_home_mean", "good_home" + spread, "cleared",
                                "clear_time_mean", "clear_time" + spread})
    header.push_back(name);
  cells.push_back(header);
  for (const Group& group : groups) {
    std::vector<std::string> line;
    for (const std::string& key : keys)
      line.push_back(group.options.contains(key) ? valueText(group.options[key]) : "");
    line.push_back(std::to_string(group.runs));
    line.push_back(std::to_string(group.failed));
    line.push_back(number(group.goodHome.average(), layout.csv));
    line.push_back(number(group.goodHome.spread(layout.spread), layout.csv));
    line.push_back(std::to_string(group.clearTime.count()));
    line.push_back(number(group.clearTime.average(), layout.csv));
    line.push_back(number(group.clearTime.spread(layout.spread), layout.csv));
    cells.push_back(line);
  }
  return tableText(cells, layout.csv);
}

std::string tableText(const std::vector<std::vector<std::string>>& cells, bool csv) {
  std::vector<std::size_t> widths;
  for (const auto& line : cells) {
    widths.resize(std::max(widths.size(), line.size()), 0);
    for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
  }
  std::string text;
  for (const auto& line : cells) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (csv) {
        text += (i ? "," : "") + csvField(line[i]);
        continue;
      }
      // Numbers read best right-aligned; two spaces between columns.
      text += (i ? "  " : "") + std::string(widths[i] - line[i].size(), ' ') + line[i];
    }
    text += '\n';
  }
  return text;
}
