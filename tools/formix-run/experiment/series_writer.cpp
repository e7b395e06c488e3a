#include "tools/formix-run/experiment/series_writer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "tools/common/exact_number.h"
#include "tools/common/stop_signals.h"
#include "views/sim.h"

namespace {

// Rows written between two looks at the stop signals, within one gap between events.
constexpr std::uint64_t rowsBetweenLooks = 1024;

}  // namespace

SeriesWriter::SeriesWriter(std::string path, double every, std::optional<double> until, bool force)
    : path_(std::move(path)),
      every_(every),
      times_(every),
      until_(until),
      force_(force),
      file_(path_) {}

bool SeriesWriter::runStarting(std::string& error) {
  std::string why;
  if (!file_.open(why)) {
    error = "cannot create the series " + path_ + ": " + why;
    return false;
  }
  open_ = true;
  return file_.append(seriesHeader, why) || failed(why, error);
}

bool SeriesWriter::eventDispatched(const DispatchedEvent& event, std::string& error) {
  // The counts held after the previous event are the colony at every sample
  // time before this event's.
  if (holding_ && !writeRowsUpTo(event.time, false, error)) return false;
  holding_ = false;
  events_ = event.number;
  if (nextEventTime() > sampleTime()) {
    counts_ = countColony(*TheAntColony);
    holding_ = true;
  }
  return true;
}

bool SeriesWriter::runEnded(std::string& error) {
  if (!open_) return true;
  counts_ = countColony(*TheAntColony);
  // Nothing happens between the last event and a later --until: the colony is known up to it.
  const double reached =
      until_ && nextEventTime() > *until_ ? *until_ : TheAntColony->eventQueue->currentTime;
  if (!writeRowsUpTo(reached, true, error)) return false;
  open_ = false;
  std::string why;
  return file_.close(why) || failed(why, error);
}

bool SeriesWriter::withinBound(double time, std::string& error) const {
  if (force_) return true;
  // The rows still to come, from the first sample time after the last row;
  // an estimate off by one at most, which no bound needs better.
  const double coming = std::floor(time / every_) + 1.0 - static_cast<double>(sample_);
  if (coming <= static_cast<double>(maxSeriesRows - std::min(sample_, maxSeriesRows))) return true;
  error = "--series-every " + shortestText(every_) + ": the series would have more than " +
          std::to_string(maxSeriesRows) + " rows (--force writes them all)";
  return false;
}

bool SeriesWriter::writeRowsUpTo(double time, bool inclusive, std::string& error) {
  if (!open_) return true;
  if (!withinBound(time, error)) {
    stop();
    return false;
  }
  for (std::uint64_t rows = 1; inclusive ? sampleTime() <= time : sampleTime() < time;
       ++sample_, ++rows) {
    if (rows % rowsBetweenLooks == 0 && stopSignalled()) return true;
    std::string row = shortestText(sampleTime());
    const auto field = [&](std::uint64_t value) { row.append(",").append(std::to_string(value)); };
    field(events_);
    field(counts_.goodLeft);
    field(counts_.badLeft);
    field(counts_.goodHome);
    field(counts_.badAway);
    for (const std::uint64_t ants : counts_.antsByState) field(ants);
    row += '\n';
    std::string why;
    if (!file_.append(row, why)) return failed(why, error);
  }
  return true;
}

bool SeriesWriter::failed(const std::string& why, std::string& error) {
  error = "cannot write the series " + path_ + ": " + why;
  stop();
  return false;
}

void SeriesWriter::stop() {
  file_.abandon();
  open_ = false;
}
