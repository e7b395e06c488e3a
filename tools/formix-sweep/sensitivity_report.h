// formix-sweep DIR --sensitivity MEASURE: the sensitivity of a measure to the
// ranges of a sobol or morris sample, from the folder's rows: each point's
// value the mean over its replicates that have the measure, points without
// one left out with the base row or trajectory they belong to.
#pragma once

#include <string>
#include <vector>

#include "tools/formix-sweep/results_file.h"
#include "tools/formix-sweep/sweep_design.h"

struct SensitivityReport {
  std::vector<std::string> header;          // "parameter" and the estimates' names
  std::vector<std::string> parameters;      // one line each
  std::vector<std::vector<double>> values;  // by line, NaN where there is none
  std::string note;                         // what was estimated from what

  // The table's cells: numbers that read back exactly in CSV, four places in text.
  [[nodiscard]] std::vector<std::vector<std::string>> cells(bool csv) const;
};

// False with the reason when the design is no such sample or no base row
// or trajectory has every value.
bool sensitivityReport(const SweepDesign& design, const std::vector<Row>& rows,
                       const std::string& measure, SensitivityReport& report, std::string& error);

// Whether a run's summary has a number of that name (or a state of the ants).
[[nodiscard]] bool isSummaryMeasure(const std::string& name);
