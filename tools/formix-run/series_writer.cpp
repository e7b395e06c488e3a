#include "tools/formix-run/series_writer.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "antmodel/dsantcol.h"
#include "kernel/dsevent.h"
#include "kernel/dseventqueue.h"
#include "tools/formix-run/exact_number.h"
#include "views/sim.h"

SeriesWriter::SeriesWriter(std::string path, double every, std::optional<double> until)
    : path_(std::move(path)), times_(every), until_(until) {}

SeriesWriter::~SeriesWriter() {
  if (file_) std::fclose(file_);
}

bool SeriesWriter::open(std::string& error) {
  file_ = std::fopen(path_.c_str(), "w");
  if (!file_) {
    error = "cannot create the series " + path_ + ": " + std::strerror(errno);
    return false;
  }
  // Flushed row by row: whatever the run wrote is in the file if it is killed.
  if (std::fputs(seriesHeader, file_) == EOF || std::fflush(file_) != 0) return failed(error);
  return true;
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
  if (!file_) return true;
  counts_ = countColony(*TheAntColony);
  // Nothing happens between the last event and a later --until: the colony is known up to it.
  const double reached =
      until_ && nextEventTime() > *until_ ? *until_ : TheAntColony->eventQueue->currentTime;
  const bool written = writeRowsUpTo(reached, true, error);
  if (std::fclose(std::exchange(file_, nullptr)) != 0 && written) return failed(error);
  return written;
}

bool SeriesWriter::writeRowsUpTo(double time, bool inclusive, std::string& error) {
  for (; inclusive ? sampleTime() <= time : sampleTime() < time; ++sample_) {
    std::string row = shortestText(sampleTime());
    const auto field = [&](std::uint64_t value) { row.append(",").append(std::to_string(value)); };
    field(events_);
    field(counts_.goodLeft);
    field(counts_.badLeft);
    field(counts_.goodHome);
    field(counts_.badAway);
    for (const std::uint64_t ants : counts_.antsByState) field(ants);
    row += '\n';
    if (std::fwrite(row.data(), 1, row.size(), file_) != row.size() || std::fflush(file_) != 0)
      return failed(error);
  }
  return true;
}

bool SeriesWriter::failed(std::string& error) {
  error = "cannot write the series " + path_ + ": " + std::strerror(errno);
  return false;
}
