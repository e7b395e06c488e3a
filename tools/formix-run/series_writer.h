// --series FILE --series-every T: the colony's counts every T seconds of
// simulated time as CSV, a header and then one row per sample time k * T
// (k = 0, 1, ..., T taken as the decimal it is written as) up to the time the run reached. A row
// shows the colony after every event due at or before its time. Each row is written when it is
// known, so a run cut short keeps the rows it wrote.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tools/formix-run/colony_counts.h"
#include "tools/formix-run/decimal_steps.h"
#include "tools/formix-run/run_observer.h"

inline constexpr const char* seriesHeader =
    "time,events,good_left,bad_left,good_home,bad_away,foraging,reporting_good_food,"
    "carrying_good_food,carrying_bad_food,returning_empty\n";

class SeriesWriter : public RunObserver {
 public:
  // With `until`, a run whose next event lies beyond it is known, and written, up to it.
  SeriesWriter(std::string path, double every, std::optional<double> until = std::nullopt);
  ~SeriesWriter() override;
  SeriesWriter(const SeriesWriter&) = delete;
  SeriesWriter& operator=(const SeriesWriter&) = delete;

  // Creates the file and writes the header; false with the reason.
  [[nodiscard]] bool open(std::string& error);
  bool eventDispatched(const DispatchedEvent& event, std::string& error) override;
  bool runEnded(std::string& error) override;

 private:
  [[nodiscard]] double sampleTime() const { return times_.at(sample_); }
  // Writes the held counts for every sample time before `time` (or at it, when `inclusive`).
  bool writeRowsUpTo(double time, bool inclusive, std::string& error);
  bool failed(std::string& error);

  std::string path_;
  DecimalSteps times_;
  std::optional<double> until_;
  std::FILE* file_ = nullptr;
  std::uint64_t sample_ = 0;  // the next row's k
  bool holding_ = false;      // counts_ hold the colony at the next sample time
  std::uint64_t events_ = 0;
  ColonyCounts counts_;
};
