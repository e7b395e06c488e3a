// The bit cell learnt from the leading zeros and followed as it changes.

#include "magcard/stripe_signal/bit_cell_tracker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using magcard::stripe_signal::BitCellTracker;
using magcard::stripe_signal::BitRun;

// Reversal times for the bits, each cell `growth` times as long as the one before.
std::vector<double> reversals(const std::string& bits, double cell, double growth) {
  std::vector<double> times{0.0};
  double time = 0.0;
  for (const char bit : bits) {
    if (bit == '1') times.push_back(time + cell / 2);
    time += cell;
    times.push_back(time);
    cell *= growth;
  }
  return times;
}

std::string play(const std::vector<double>& times) {
  BitCellTracker tracker({4.0, 1000.0, 8192});
  std::optional<BitRun> run;
  for (const double t : times) {
    if (auto ended = tracker.reversal(t)) run = std::move(ended);
  }
  if (auto ended = tracker.wait(times.back() + 10000.0)) run = std::move(ended);
  std::string bits;
  if (run)
    for (const auto b : run->bits) bits += static_cast<char>('0' + b);
  return bits;
}

const std::string zeros(20, '0');
const std::string data = "1101001101111000100000010101010000100001100000000110101100001110";

TEST(BitCellTracker, FollowsACellThatChangesAlongTheCard) {
  // 1.5 % per cell over 104 cells: the last cell is more than four times the
  // first, slower or faster.
  for (const double growth : {1.0, 1.015, 1.0 / 1.015}) {
    EXPECT_EQ(play(reversals(zeros + data + zeros, 20.0, growth)), zeros + data + zeros) << growth;
  }
}

TEST(BitCellTracker, LearnsOnlyFromARunOfEqualIntervals) {
  // Nine leading zeros are too few to learn from; the tenth interval makes a run.
  EXPECT_EQ(play(reversals(std::string(9, '0') + "1", 20.0, 1.0)), "");
  EXPECT_EQ(play(reversals(zeros + data, 20.0, 1.0)).substr(0, 10), std::string(10, '0'));
}

TEST(BitCellTracker, AMissedEdgeCountsAsZerosAndARunWithoutDataIsNoSwipe) {
  auto times = reversals(zeros + data + zeros, 20.0, 1.0);
  times.erase(times.end() - 15);  // an edge too weak to be seen, clean cells after it
  EXPECT_EQ(play(times), zeros + data + zeros);
  // Among the last cells, a missed edge ends the swipe where it last fitted:
  // some trailing zeros go, none of the data.
  times.erase(times.end() - 3);
  const std::string whole = zeros + data + zeros;
  const std::string bits = play(times);
  EXPECT_EQ(bits, whole.substr(0, bits.size()));
  EXPECT_GE(bits.size(), (zeros + data).size());
  EXPECT_LT(bits.size(), whole.size());
  EXPECT_EQ(play(reversals(std::string(200, '0'), 20.0, 1.0)), "");
}

TEST(BitCellTracker, ARunThatLosesItsRhythmKeepsTheBitsUpToWhereItFitted) {
  auto times = reversals(zeros + data, 20.0, 1.0);
  double t = times.back();
  for (const double step : {3.0, 29.0, 4.0, 3.0, 31.0, 2.0, 3.0, 4.0}) times.push_back(t += step);
  // The garbage after the data is cut off, and with it at most a few cells
  // decoded while the score of misfits was still settling.
  const std::string bits = play(times);
  const std::string swiped = zeros + data;
  EXPECT_EQ(bits, swiped.substr(0, bits.size()));
  EXPECT_GE(bits.size(), swiped.size() - 8);
}

}  // namespace
