// Our regions against QRegion, which the stand-in used before: the same
// pixels in the same rectangles, top to bottom and left to right, for the
// operations the windows and the views perform. One difference: cut to a
// rectangle, QRegion may leave two bands of the same columns one above the
// other where we keep one; the pixels, their order of rows and the kind of
// region (one rectangle or more) are the same.
#include <gtest/gtest.h>

#include <QRegion>
#include <random>
#include <vector>

#include "platform/gdi/area.h"

namespace {

using gdi::Area;
using gdi::Rect;

QRect toQRect(const Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

std::vector<Rect> rectsOf(const QRegion& region) {
  std::vector<Rect> rects;
  for (const QRect& r : region) rects.push_back(Rect::sized(r.x(), r.y(), r.width(), r.height()));
  return rects;
}

// QRegion's rectangles with the bands of the same columns joined.
std::vector<Rect> joinedRectsOf(const QRegion& region) {
  Area joined;
  for (const Rect& r : rectsOf(region)) joined |= r;
  return joined.rects();
}

class AgainstQRegion : public testing::Test {
 protected:
  Rect randomBox(int most) {
    std::uniform_int_distribution<int> at(0, 480), extent(1, most);
    return Rect::sized(at(random), at(random), extent(random), extent(random));
  }
  std::mt19937 random{4711};
};

// Damage boxes of moving figures, united as the animation window collects
// them (the new box first), then cut to the window as a paint's clip.
TEST_F(AgainstQRegion, CollectedDamageAndItsClipAreTheSameRectangles) {
  const Rect window{0, 0, 492, 473};
  for (int batch = 0; batch < 300; ++batch) {
    Area ours;
    QRegion theirs;
    const int boxes = 1 + batch % 12;
    for (int i = 0; i < boxes; ++i) {
      const Rect box = randomBox(batch % 3 == 0 ? 200 : 40);
      ours = Area(box) | ours;
      theirs = QRegion(toQRect(box)) | theirs;
      ASSERT_EQ(ours.rects(), rectsOf(theirs)) << "batch " << batch << ", box " << i;
    }
    const Area clip = ours & window;
    const QRegion theirClip = theirs & toQRect(window);
    ASSERT_EQ(clip.rects(), joinedRectsOf(theirClip)) << "batch " << batch;
    ASSERT_EQ(clip.rectCount() == 1, theirClip.rectCount() == 1) << "batch " << batch;
    ASSERT_EQ(ours.boundingRect(), rectsOf(QRegion(theirs.boundingRect())).front());
  }
}

// A window's update area: invalidated parts added, validated parts taken
// away, and the new area of a resize.
TEST_F(AgainstQRegion, UpdateAreasAreTheSameRectangles) {
  for (int round = 0; round < 300; ++round) {
    Area ours;
    QRegion theirs;
    for (int step = 0; step < 8; ++step) {
      const Rect box = randomBox(120);
      if (step % 3 == 2) {
        ours -= box;
        theirs -= toQRect(box);
      } else {
        ours |= box;
        theirs |= toQRect(box);
      }
      ASSERT_EQ(ours.rects(), rectsOf(theirs)) << "round " << round << ", step " << step;
    }
    const Rect kept = randomBox(300), all = randomBox(400);
    ASSERT_EQ((Area(all) - Area(kept)).rects(),
              rectsOf(QRegion(toQRect(all)) - QRegion(toQRect(kept))));
    ASSERT_EQ((ours ^ Area(kept)).rects(), rectsOf(theirs ^ QRegion(toQRect(kept))));
  }
}

}  // namespace
