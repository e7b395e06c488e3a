// --series FILE --series-every T: the colony's counts every T seconds of
// simulated time as CSV, a header and then one row per sample time k * T
// (k = 0, 1, ..., T taken as the decimal it is written as) up to the time the
// run reached. A row shows the colony after every event due at or before its
// time. The file is written as row_file.h tells: each row when it is known,
// so that a run cut short keeps the rows it wrote, never a row cut short, and
// an older file of that name replaced only when the run ends. A series of
// more than maxSeriesRows rows is refused unless forced, before its rows
// beyond that are written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tools/common/colony_counts.h"
#include "tools/common/run_observer.h"
#include "tools/common/series_columns.h"
#include "tools/formix-run/experiment/decimal_steps.h"
#include "tools/formix-run/experiment/row_file.h"

inline constexpr std::uint64_t maxSeriesRows = 10000000;

class SeriesWriter : public RunObserver {
 public:
  // With `until`, a run whose next event lies beyond it is known, and written,
  // up to it. With `force`, rows beyond maxSeriesRows are written too.
  SeriesWriter(std::string path, double every, std::optional<double> until = std::nullopt,
               bool force = false);

  // Creates the file and writes the header; false with the reason.
  bool runStarting(std::string& error) override;
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;
  bool runEnded(std::string& error) override;

  // Whether the rows up to `time` keep the series within its bound; the error tells otherwise.
  [[nodiscard]] bool withinBound(double time, std::string& error) const;

 private:
  [[nodiscard]] double sampleTime() const { return times_.at(sample_); }
  // Writes the held counts for every sample time before `time` (or at it, when `inclusive`).
  bool writeRowsUpTo(double time, bool inclusive, std::string& error);
  bool failed(const std::string& why, std::string& error);
  // The series ends short of the run (see RowFile::abandon).
  void stop();

  std::string path_;
  double every_;
  DecimalSteps times_;
  std::optional<double> until_;
  bool force_;
  RowFile file_;
  bool open_ = false;         // rows go to the file
  std::uint64_t sample_ = 0;  // the next row's k
  bool holding_ = false;      // counts_ hold the colony at the next sample time
  std::uint64_t events_ = 0;
  ColonyCounts counts_;
};
