// The sampled designs' points and the sensitivity estimators: the Sobol'
// sequence's balance, Latin hypercubes and Morris trajectories as their
// definitions say, Jansen's estimators on the Ishigami function, whose
// indices are known exactly, and Morris' effects of functions whose effects are.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "tools/formix-sweep/sample_points.h"
#include "tools/formix-sweep/sensitivity.h"
#include "tools/formix-sweep/sobol_sequence.h"

namespace {

// Whether the points put exactly one coordinate d into each of n equal intervals.
bool oneInEachStratum(const std::vector<UnitPoint>& points, std::size_t d) {
  // Each point is turned into the number of its interval, point[d] * n rounded down. The set
  // reaches size n only if no two points share an interval, and a largest number of n - 1 then
  // leaves no gap. For n = 4 the coordinates 0, 0.5, 0.75 and 0.25 give 0, 2, 3 and 1 and pass. At
  // least one point is needed, since the set's last element is read.
  std::set<std::size_t> strata;
  for (const UnitPoint& point : points)
    strata.insert(static_cast<std::size_t>(point[d] * static_cast<double>(points.size())));
  return strata.size() == points.size() && *strata.rbegin() == points.size() - 1;
}

TEST(SobolSequence, EveryBlockOfTwoToTheMIsBalancedInEveryDimension) {
  SobolSequence sequence(SobolSequence::maxDimensions);
  std::vector<UnitPoint> points;
  // 1024 is 2^10, the largest block the loop over m takes below, so the two limits must change
  // together.
  for (int i = 0; i < 1024; ++i) points.push_back(sequence.next());
  EXPECT_EQ(points[0], UnitPoint(SobolSequence::maxDimensions, 0.0));
  EXPECT_EQ(points[1], UnitPoint(SobolSequence::maxDimensions, 0.5));
  // The first two dimensions in Gray code order: van der Corput's, and Sobol's second.
  EXPECT_EQ((std::vector<double>{points[2][0], points[3][0], points[2][1], points[3][1]}),
            (std::vector<double>{0.75, 0.25, 0.25, 0.75}));
  // The blocks are prefixes of the one sequence, so balance must hold at each power of two on the
  // way and not only once all 1024 points are drawn.
  for (std::size_t m = 1; m <= 10; ++m) {
    const std::vector<UnitPoint> block(points.begin(), points.begin() + (1 << m));
    for (std::size_t d = 0; d < SobolSequence::maxDimensions; ++d)
      EXPECT_TRUE(oneInEachStratum(block, d)) << "2^" << m << " points, dimension " << d + 1;
  }
}

TEST(SamplePoints, LatinHypercubesAreStratifiedAndMadeByTheirSeedAlone) {
  const std::vector<UnitPoint> points = latinHypercube(50, 4, 7);
  ASSERT_EQ(points.size(), 50u);
  for (std::size_t d = 0; d < 4; ++d) EXPECT_TRUE(oneInEachStratum(points, d)) << d;
  // Seed 7 must give the same doubles again, compared exactly, while seed 8 shows that the seed is
  // really used.
  EXPECT_EQ(points, latinHypercube(50, 4, 7));
  EXPECT_NE(points, latinHypercube(50, 4, 8));
}

TEST(SamplePoints, SaltelliRowsTakeOneCoordinateOfBEach) {
  const std::size_t k = 3;
  // The rows come in groups of k + 2: a row of A, a row of B, then k copies of A with one
  // coordinate from B. With k = 3 there are 80 rows, and the one for j = 2, i = 1 is number 2 * 5
  // + 2 + 1 = 13.
  const std::vector<UnitPoint> points = saltelliPoints(16, k);
  ASSERT_EQ(points.size(), 16 * (k + 2));
  std::vector<UnitPoint> as;
  for (std::size_t j = 0; j < 16; ++j) {
    const UnitPoint &a = points[j * (k + 2)], &b = points[j * (k + 2) + 1];
    as.push_back(a);
    // If both rows were equal, each mixed row would equal A as well and the comparison below would
    // prove nothing.
    EXPECT_NE(a, b) << j;
    for (std::size_t i = 0; i < k; ++i) {
      UnitPoint mixed = a;
      mixed[i] = b[i];
      EXPECT_EQ(points[j * (k + 2) + 2 + i], mixed) << j << " " << i;
    }
  }
  // The 16 rows of A are 2^4 points, so taken alone they must be balanced too.
  for (std::size_t d = 0; d < k; ++d) EXPECT_TRUE(oneInEachStratum(as, d)) << d;
}

TEST(SamplePoints, AMorrisTrajectoryMovesEachCoordinateOnceByTheStep) {
  const std::size_t k = 5, r = 40;
  const std::vector<UnitPoint> points = morrisTrajectories(r, k, 3);
  ASSERT_EQ(points.size(), r * (k + 1));
  std::set<double> levels;
  for (std::size_t t = 0; t < r; ++t) {
    std::set<std::size_t> moved;
    for (std::size_t step = 0; step < k; ++step) {
      const UnitPoint &from = points[t * (k + 1) + step], &to = points[t * (k + 1) + step + 1];
      std::size_t changed = 0;
      for (std::size_t i = 0; i < k; ++i) {
        levels.insert(to[i]);
        // The comparison is exact on purpose: a coordinate that does not move has to be carried
        // over unchanged, or it would count as a second move.
        if (from[i] == to[i]) continue;
        ++changed;
        moved.insert(i);
        EXPECT_NEAR(std::fabs(to[i] - from[i]), morrisDelta(), 1e-15);
      }
      EXPECT_EQ(changed, 1u);
    }
    // One change in each of the k steps and k different coordinates over the trajectory together
    // mean that none moves twice.
    EXPECT_EQ(moved.size(), k);
  }
  // A set of doubles keeps nearly equal values apart, so the levels must be exactly these four; a
  // rounding difference would add a fifth.
  EXPECT_EQ(levels, (std::set<double>{0.0, 1.0 / 3, 2.0 / 3, 1.0}));
}

// Ishigami and Homma's function on [-pi, pi]^3, with a = 7 and b = 0.1.
double ishigami(const UnitPoint& u) {
  const auto x = [&](std::size_t i) { return std::numbers::pi * (2 * u[i] - 1); };
  return std::sin(x(0)) + 7 * std::pow(std::sin(x(1)), 2) +
         0.1 * std::pow(x(2), 4) * std::sin(x(0));
}

TEST(SobolIndices, JansensEstimatorsFindTheIshigamiFunctionsKnownIndices) {
  const double a = 7, b = 0.1, pi4 = std::pow(std::numbers::pi, 4);
  // These are the parts of the variance that are not zero: about 4.35 for the first input, 6.125
  // for the second and 3.37 for the first and third together. The third input thus has a first
  // index of 0 but a total one of about 0.24.
  const double v1 = 0.5 * std::pow(1 + b * pi4 / 5, 2), v2 = a * a / 8,
               v13 = std::pow(b, 2) * std::pow(std::numbers::pi, 8) * 8 / 225;
  const double variance = v1 + v2 + v13;
  const double first[] = {v1 / variance, v2 / variance, 0.0};
  const double total[] = {(v1 + v13) / variance, v2 / variance, v13 / variance};

  const std::size_t n = 4096, k = 3;
  const std::vector<UnitPoint> points = saltelliPoints(n, k);
  std::vector<std::vector<double>> rows(n);
  for (std::size_t j = 0; j < n; ++j)
    for (std::size_t p = 0; p < k + 2; ++p) rows[j].push_back(ishigami(points[j * (k + 2) + p]));
  const SobolIndices indices = sobolIndices(rows, 1000, 11);
  for (std::size_t i = 0; i < k; ++i) {
    for (const auto& [estimate, truth] :
         {std::pair{indices.first[i], first[i]}, std::pair{indices.total[i], total[i]}}) {
      // Containing the truth is easy for a very wide interval, so the width is bounded below as
      // well.
      EXPECT_LE(estimate.low, truth) << "input " << i + 1;
      EXPECT_GE(estimate.high, truth) << "input " << i + 1;
      EXPECT_LE(estimate.low, estimate.value);
      EXPECT_GE(estimate.high, estimate.value);
      EXPECT_NEAR(estimate.value, truth, 0.02) << "input " << i + 1;
      EXPECT_LT(estimate.high - estimate.low, 0.12) << "input " << i + 1;  // the data tell
    }
  }
  // A constant output has no indices.
  const SobolIndices flat = sobolIndices({{1, 1, 1}, {1, 1, 1}}, 10, 1);
  // Equal outputs have zero variance, which leaves nothing to divide by; NaN is expected here, not
  // an index of 0.
  EXPECT_TRUE(std::isnan(flat.first[0].value));
}

TEST(MorrisEffects, ALinearFunctionsEffectsAreItsSlopesWithoutSpread) {
  const std::size_t k = 3, r = 20;
  const std::vector<UnitPoint> flat = morrisTrajectories(r, k, 5);
  // The flat list is regrouped by trajectory, k + 1 points each, with the outputs at the same
  // positions as their points.
  std::vector<std::vector<UnitPoint>> points(r);
  std::vector<std::vector<double>> linear(r), product(r);
  for (std::size_t t = 0; t < r; ++t)
    for (std::size_t p = 0; p <= k; ++p) {
      const UnitPoint& x = flat[t * (k + 1) + p];
      points[t].push_back(x);
      linear[t].push_back(3 * x[0] - 2 * x[1]);
      product[t].push_back(x[0] * x[1]);
    }
  const MorrisEffects straight = morrisEffects(points, linear, 200, 1);
  // The second slope tells the two averages apart: the mean keeps its sign, -2, while meanSize
  // averages absolute effects and gives 2.
  const double slopes[] = {3, -2, 0};
  for (std::size_t i = 0; i < k; ++i) {
    EXPECT_NEAR(straight.mean[i], slopes[i], 1e-12) << i;
    EXPECT_NEAR(straight.meanSize[i].value, std::fabs(slopes[i]), 1e-12) << i;
    EXPECT_NEAR(straight.deviation[i], 0.0, 1e-12) << i;
  }
  // With an interaction the effect of each input depends on the other: it spreads.
  const MorrisEffects joint = morrisEffects(points, product, 200, 1);
  EXPECT_GT(joint.deviation[0], 0.1);
  EXPECT_GT(joint.deviation[1], 0.1);
  // The third input is not in the product, so moving it leaves the output bit for bit the same and
  // its effect is exactly zero.
  EXPECT_EQ(joint.meanSize[2].value, 0.0);
  EXPECT_LE(joint.meanSize[0].low, joint.meanSize[0].value);
  EXPECT_GE(joint.meanSize[0].high, joint.meanSize[0].value);
}

}  // namespace
