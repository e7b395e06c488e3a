/*
 * Finds a parameter by its exact name, scanning the table in order; an unknown name gives null.
 */
#include "antmodel/model_parameters.h"

#include <algorithm>

const ModelParameter* findModelParameter(std::string_view name) {
  const auto* found = std::find_if(modelParameters.begin(), modelParameters.end(),
                                   [&](const ModelParameter& p) { return p.name == name; });
  return found == modelParameters.end() ? nullptr : found;
}
