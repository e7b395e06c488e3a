#include "tools/formix-run/experiment/experiment_parts.h"

ExperimentParts::ExperimentParts(const RunOptions& options) : options_(options) {
  if (options.jsonSummary) summary_.emplace(options.workers);
  if (!options.seriesFile.empty())
    series_.emplace(options.seriesFile, options.seriesEvery.value_or(1.0), options.until,
                    options.force);
}

bool ExperimentParts::prepare(std::string& error) {
  if (options_.seriesEvery && !series_) {
    error = "--series-every: only with --series FILE";
    return false;
  }
  // A run that goes on until a time has a series of known length: one too long is refused now.
  const bool endsAtUntil = options_.until && options_.events == unlimitedEvents;
  return !series_ || !endsAtUntil || series_->withinBound(*options_.until, error);
}

std::vector<RunObserver*> ExperimentParts::observers() {
  std::vector<RunObserver*> parts;
  if (summary_) parts.push_back(&*summary_);
  if (series_) parts.push_back(&*series_);
  return parts;
}

void ExperimentParts::printEnd(std::FILE* out, const RunSummary& summary) const {
  if (!summary_) {
    printSummary(out, summary, options_);
    return;
  }
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start_;
  std::fprintf(out, "%s\n", summary_->text(options_, summary, wall.count()).c_str());
}
