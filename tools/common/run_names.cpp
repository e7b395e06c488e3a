#include "tools/common/run_names.h"

#include <algorithm>

const std::vector<const ModelParameter*>& summaryModelParameters() {
  static const std::vector<const ModelParameter*> ordered = [] {
    std::vector<const ModelParameter*> list;
    for (const ModelParameter& p : modelParameters) list.push_back(&p);
    std::stable_partition(list.begin(), list.end(),
                          [](const ModelParameter* p) { return p->isCount(); });
    return list;
  }();
  return ordered;
}

const std::vector<const char*>& runParameterNames() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> list;
    for (const ModelParameter* p : summaryModelParameters()) list.push_back(p->name);
    list.push_back("events");
    list.push_back("until");
    return list;
  }();
  return names;
}

bool isRunParameter(const std::string& name) {
  const auto& names = runParameterNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool isCountParameter(const std::string& name) {
  const ModelParameter* p = findModelParameter(name);
  return name == "events" || (p && p->isCount());
}
