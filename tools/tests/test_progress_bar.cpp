#include <gtest/gtest.h>

#include "tools/common/progress_bar.h"

namespace {

TEST(ProgressBar, ShowsDoneFailedElapsedAndWhatIsLeftWithinTheWidth) {
  EXPECT_EQ(
      ProgressBar::line(30, 2, 120, "runs", 90.0, 100),
      "[##########..............................] 30/120 runs, 2 failed, 1:30 elapsed, ~4:30 left");
  EXPECT_EQ(ProgressBar::line(0, 0, 8, "frames", 3725.0, 60),
            "[" + std::string(30, '.') + "] 0/8 frames, 1:02:05 elapsed");
  EXPECT_EQ(ProgressBar::line(8, 0, 8, "runs", 5.0, 80).substr(0, 12), "[###########");
  EXPECT_EQ(ProgressBar::line(250, 0, 1000, "events", 3.0, 100, "61 frames"),
            "[##########..............................] 250/1000 events, 61 frames, 0:03 elapsed, "
            "~0:09 left");
  // Too narrow for a bar: the figures alone, cut to the width.
  EXPECT_EQ(ProgressBar::line(1, 0, 2, "runs", 1.0, 12), "1/2 runs, 0:");
}

}  // namespace
