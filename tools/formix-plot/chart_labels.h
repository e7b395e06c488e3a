// What the charts call the parameters and measures of a run.
#pragma once

#include <QString>
#include <string>

// "smell radius for good food", "largest turn (rad)": a parameter on an axis.
[[nodiscard]] QString parameterLabel(const std::string& name);
// "good food brought home (items)": a measure on an axis.
[[nodiscard]] QString measureLabel(const std::string& name);
// "reporting good food": a column of a series or a state of the ants.
[[nodiscard]] QString columnLabel(const std::string& name);
