#include "magcard/stripe_signal/bit_cell_tracker.h"

#include <algorithm>
#include <cmath>

namespace magcard::stripe_signal {

namespace {

constexpr double lockTolerance = 0.22;  // each interval within this share of their mean
constexpr double middleFrom = 0.25;     // earlier reversals fit no cell
constexpr double edgeFrom = 0.75;       // a reversal this far into the cell closes it
constexpr double edgeTo = 1.5;          // later, edges were missed
constexpr double stopAfter = 3.5;       // cells without reversal: the swipe is over
constexpr double cellRate = 0.25;       // how fast the cell's length follows
constexpr double misfitDecay = 0.8;     // per closed cell
constexpr double lostAt = 3.0;          // misfit score at which the rhythm is lost
constexpr double fittedBelow = 0.3;     // misfit score of a cell that fitted

}  // namespace

void BitCellTracker::search(double time) {
  if (recentCount_ == recent_.size()) {
    std::rotate(recent_.begin(), recent_.begin() + 1, recent_.end());
    --recentCount_;
  }
  recent_[recentCount_++] = time;
  if (recentCount_ < recent_.size()) return;

  const double mean = (recent_.back() - recent_.front()) / lockCells;
  if (mean < limits_.shortestCell || mean > limits_.longestCell) return;
  for (std::size_t i = 1; i < recent_.size(); ++i)
    if (std::fabs(recent_[i] - recent_[i - 1] - mean) > lockTolerance * mean) return;

  locked_ = true;
  cell_ = mean;
  edgeAt(time);
  middleSeen_ = false;
  misfits_ = 0.0;
  run_ = BitRun{std::vector<std::uint8_t>(lockCells, 0), recent_.front(), time};
  fittedBits_ = run_.bits.size();
  recentCount_ = 0;
}

void BitCellTracker::edgeAt(double time) {
  lastEdge_ = time;
  run_.end = time;
  stopsAt_ = time + stopAfter * cell_;
}

void BitCellTracker::pushBit(std::uint8_t bit) {
  if (run_.bits.size() < limits_.mostBits) run_.bits.push_back(bit);
}

void BitCellTracker::closeCell(double time, double elapsed) {
  pushBit(middleSeen_ ? 1 : 0);
  middleSeen_ = false;
  cell_ =
      std::clamp(cell_ + cellRate * (elapsed - cell_), limits_.shortestCell, limits_.longestCell);
  edgeAt(time);
  misfits_ *= misfitDecay;
  if (misfits_ < fittedBelow) fittedBits_ = run_.bits.size();
}

// Weak edges (at the ends of the stripe) may pass unseen: the cells between
// count as zeros, at the cell length learnt so far.
void BitCellTracker::missedEdges(double time, double elapsed) {
  const long cells = std::lround(elapsed / cell_);
  pushBit(middleSeen_ ? 1 : 0);
  for (long c = 1; c < cells; ++c) pushBit(0);
  middleSeen_ = false;
  edgeAt(time);
}

bool BitCellTracker::misfit() {
  misfits_ += 1.0;
  return misfits_ >= lostAt;
}

std::optional<BitRun> BitCellTracker::reversal(double time) {
  if (!locked_) {
    search(time);
    return std::nullopt;
  }
  const double elapsed = time - lastEdge_;
  const double phase = elapsed / cell_;
  bool lost = false;
  if (phase > stopAfter) {
    auto ended = endRun();
    search(time);
    return ended;
  }
  if (phase < middleFrom) {
    lost = misfit();
  } else if (phase < edgeFrom) {
    if (middleSeen_)
      lost = misfit();
    else
      middleSeen_ = true;
  } else if (phase <= edgeTo) {
    closeCell(time, elapsed);
  } else {
    missedEdges(time, elapsed);
    lost = misfit();
  }
  if (!lost) return std::nullopt;
  return endRun();
}

std::optional<BitRun> BitCellTracker::finish() {
  recentCount_ = 0;
  if (!locked_) return std::nullopt;
  return endRun();
}

std::optional<BitRun> BitCellTracker::endRun() {
  locked_ = false;
  recentCount_ = 0;
  BitRun run = std::move(run_);
  run_ = BitRun{};
  // A swipe fades out at its end: cells decoded among misfits there are noise.
  run.bits.resize(std::min(run.bits.size(), fittedBits_));
  const bool hasData = std::find(run.bits.begin(), run.bits.end(), 1) != run.bits.end();
  if (run.bits.size() < shortestRun || !hasData) return std::nullopt;
  return run;
}

}  // namespace magcard::stripe_signal
