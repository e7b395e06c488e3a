#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace magcard::stripe_signal {

// The data bits of one stretch of steady rhythm, in the order they passed.
struct BitRun {
  std::vector<std::uint8_t> bits;
  double start = 0.0;  // time of the first cell's leading edge, in samples
  double end = 0.0;    // time of the last cell's trailing edge
};

// Turns the times of flux reversals into bits (two-frequency coherent phase
// encoding: a reversal at each cell's edge, one more in the middle for a 1).
// It learns the cell's length from a run of leading zeros: `lockCells` equal
// intervals in a row. Then a reversal well past the middle of the cell closes
// it, a 1 when another came near the middle; the cell's length follows each
// closed cell, so a swipe may speed up and slow down along the card. A run
// ends when reversals stop for several cells or the rhythm is lost (reversals
// that fit no cell, several within a few cells), and keeps the bits up to the
// last cell closed without recent misfits. Runs too short to be a swipe are
// dropped.
class BitCellTracker {
 public:
  static constexpr int lockCells = 10;
  // Leading zeros and the shortest track: start and end sentinel and check
  // character of the 5-bit set.
  static constexpr std::size_t shortestRun = lockCells + 15;

  struct Limits {
    double shortestCell;  // in samples
    double longestCell;
    std::size_t mostBits;  // bits beyond are not stored
  };
  explicit BitCellTracker(const Limits& limits) : limits_(limits) {}

  // The next reversal; returns the run it ended, if any.
  [[nodiscard]] std::optional<BitRun> reversal(double time);
  // Ends the run when no reversal has come for too long before `now`.
  [[nodiscard]] std::optional<BitRun> wait(double now) {
    if (!locked_ || now <= stopsAt_) return std::nullopt;
    return endRun();
  }
  // Ends the run at the end of the stream.
  [[nodiscard]] std::optional<BitRun> finish();

  [[nodiscard]] bool locked() const { return locked_; }
  [[nodiscard]] double cell() const { return cell_; }

 private:
  void search(double time);
  void closeCell(double time, double elapsed);
  void missedEdges(double time, double elapsed);
  void pushBit(std::uint8_t bit);
  void edgeAt(double time);
  [[nodiscard]] bool misfit();
  [[nodiscard]] std::optional<BitRun> endRun();

  Limits limits_;
  // Searching: the latest reversal times, oldest first.
  std::array<double, lockCells + 1> recent_{};
  std::size_t recentCount_ = 0;
  // Locked.
  bool locked_ = false;
  double cell_ = 0.0;
  double lastEdge_ = 0.0;
  double stopsAt_ = 0.0;  // without a reversal before, the run ends
  bool middleSeen_ = false;
  double misfits_ = 0.0;        // decays with every closed cell
  std::size_t fittedBits_ = 0;  // bits up to the last cell closed without recent misfits
  BitRun run_;
};

}  // namespace magcard::stripe_signal
