// --overlay: what a video tells beside the colony, drawn into its frames only
// (never into --frames, whose pixels stay the colony's): the simulated time
// of the frame, the ants out of the hole, the food left and brought home, and
// a legend of the colony's colours. An opaque box in the top left corner, in
// the colony's own colours and the font of pixel_font.h, at a whole scale
// that grows with the video.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/image.h"
#include "tools/common/colony_counts.h"

struct OverlayFacts {
  double time = 0;  // simulated seconds
  std::uint64_t antsOut = 0, ants = 0;
  ColonyCounts counts;
};

// The facts of the running colony, at the frame's `time`.
[[nodiscard]] OverlayFacts overlayFactsAt(double time);

// "0:02:18.500": hours, minutes, seconds and milliseconds.
[[nodiscard]] std::string overlayTime(double seconds);

class VideoOverlay {
 public:
  // `coloursByState`: the legend names the colour of each state, not one for all ants.
  explicit VideoOverlay(bool coloursByState);

  // Draws the box over the frame's top left corner, each pixel of it anew.
  void draw(gdi::Image& frame, const OverlayFacts& facts) const;

  // The size of a pixel of the font in a frame of `size`: 1, and one more
  // for every 400 pixels of the shorter side beyond the first 400.
  [[nodiscard]] static int scaleFor(gdi::Size size);

 private:
  struct LegendEntry {
    gdi::Pixel colour;
    std::string label;
  };
  std::vector<LegendEntry> legend_;
};
