#include "tools/formix-plot/chart_labels.h"

#include <map>

#include "antmodel/model_parameters.h"

QString columnLabel(const std::string& name) {
  if (name == "good_left") return "good food left";
  if (name == "good_home") return "good food brought home";
  if (name == "bad_left") return "bad food left";
  return QString::fromStdString(name).replace('_', ' ');
}

QString parameterLabel(const std::string& name) {
  const ModelParameter* p = findModelParameter(name);
  if (!p) return columnLabel(name);
  const std::string unit = *p->unit ? std::string(" (") + p->unit + ")" : "";
  return QString::fromStdString(p->label + unit);
}

QString measureLabel(const std::string& name) {
  static const std::map<std::string, const char*> labels{
      {"good_home", "good food brought home (items)"},
      {"good_left", "good food left (items)"},
      {"bad_away", "bad food carried away (items)"},
      {"bad_left", "bad food left (items)"},
      {"time", "simulated time at the end (s)"},
      {"clear_time", "clearing time (simulated s)"},
      {"events", "events dispatched"},
      {"wall_seconds", "wall time of the run (s)"},
  };
  const auto it = labels.find(name);
  return it != labels.end() ? QString(it->second) : "ants " + columnLabel(name);
}
