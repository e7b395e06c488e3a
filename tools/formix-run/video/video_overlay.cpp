/*
 * Draws a box of figures and a colour legend into the top left corner of a video frame.
 * overlayFactsAt gathers the figures from the global colony, and draw lays them out from those
 * facts and the legend fixed at construction, so drawing does not touch the colony. All measures
 * are multiples of one whole scale taken from the frame's size. Text and swatches both end in the
 * same clipped fill, so a frame smaller than the box just cuts it off.
 */
#include "tools/formix-run/video/video_overlay.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "antmodel/dsant.h"
#include "antmodel/dsantcol.h"
#include "tools/formix-run/video/pixel_font.h"
#include "views/antani.h"
#include "views/sim.h"

namespace {

// The colony's own colours, so that a GIF gains none but the legend's.
constexpr gdi::Pixel paper = gdi::whitePixel;
constexpr gdi::Pixel ink = gdi::blackPixel;
constexpr gdi::Pixel edge = gdi::toPixel(0x808080);

// Every pixel of `area` that lies in the frame.
void fill(gdi::Image& frame, gdi::Rect area, gdi::Pixel colour) {
  // Without the clipping, a box larger than the frame would write outside the pixel rows.
  area &= frame.rect();
  for (int y = area.top; y < area.bottom; ++y)
    std::fill_n(frame.row(y) + area.left, area.width(), colour);
}

// Each set pixel of the font becomes a square of scale x scale. At scale 2, column 2 of the second
// character starts (6 + 2) * 2 = 16 pixels right of `at`.
void write(gdi::Image& frame, const std::string& text, gdi::Point at, int scale) {
  for (std::size_t i = 0; i < text.size(); ++i)
    for (int y = 0; y < pixelfont::height; ++y)
      for (int x = 0; x < pixelfont::width; ++x)
        if (pixelfont::isSet(text[i], x, y))
          fill(frame,
               gdi::Rect::sized(at.x + (static_cast<int>(i) * pixelfont::advance + x) * scale,
                                at.y + y * scale, scale, scale),
               ink);
}

std::string counted(std::uint64_t good, std::uint64_t bad) {
  return std::to_string(good) + " good, " + std::to_string(bad) + " bad";
}

}  // namespace

// Reads the colony as it stands at the call; `time` is merely recorded, so the caller must ask
// while the colony is in the state of that time.
OverlayFacts overlayFactsAt(double time) {
  OverlayFacts facts;
  facts.time = time;
  facts.counts = countColony(*TheAntColony);
  // Out: stepping, and away from the hole (where an ant waits for its first step).
  for (const classlib::Association& pair : *TheAntColony->simulatedObjects) {
    const DSAnt& ant = asAnt(&pair.value());
    ++facts.ants;
    facts.antsOut += ant.active && (ant.position.x() != 0.0 || ant.position.y() != 0.0);
  }
  return facts;
}

std::string overlayTime(double seconds) {
  // Rounding once, before the split, lets carries through: 59.9996 s becomes 60000 ms and shows as
  // 0:01:00.000, never as 60 seconds. 3661.5 s gives 1:01:01.500, and negative times show as zero.
  const auto milliseconds = static_cast<std::uint64_t>(std::llround(std::max(seconds, 0.0) * 1000));
  char text[48];
  std::snprintf(text, sizeof text, "%" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64,
                milliseconds / 3'600'000, milliseconds / 60'000 % 60, milliseconds / 1000 % 60,
                milliseconds % 1000);
  return text;
}

VideoOverlay::VideoOverlay(bool coloursByState) {
  legend_.push_back({gdi::toPixel(goodFoodColour), "good food"});
  legend_.push_back({gdi::toPixel(badFoodColour), "bad food"});
  if (!coloursByState) {
    legend_.push_back({ink, "ant"});
    return;
  }
  // The position in this list is the state number given to antStateColour, so the order must
  // follow the numbering of the states.
  static constexpr const char* states[] = {"foraging", "reporting good food", "carrying good food",
                                           "carrying bad food", "returning empty"};
  for (std::int16_t state = 0; state < static_cast<std::int16_t>(std::size(states)); ++state)
    legend_.push_back({gdi::toPixel(antStateColour(state)), states[state]});
}

// The shorter side decides: 1920 x 1080 gives 1080 / 400 = 2, and anything under 800 stays at 1.
int VideoOverlay::scaleFor(gdi::Size size) {
  return std::max(1, std::min(size.width, size.height) / 400);
}

void VideoOverlay::draw(gdi::Image& frame, const OverlayFacts& facts) const {
  const int s = scaleFor(frame.size());
  const std::vector<std::string> lines{
      "time " + overlayTime(facts.time),
      "ants out " + std::to_string(facts.antsOut) + " of " + std::to_string(facts.ants),
      "food left " + counted(facts.counts.goodLeft, facts.counts.badLeft),
      "food home " + counted(facts.counts.goodHome, facts.counts.badAway)};
  const int lineHeight = (pixelfont::height + 2) * s, padding = 3 * s, margin = 3 * s;
  const int swatch = 6 * s, swatchGap = 3 * s;
  // The box must be as wide as its widest row, and legend rows also need room for the swatch and
  // its gap.
  int textWidth = 0;
  for (const std::string& line : lines)
    textWidth = std::max(textWidth, pixelfont::widthOf(line) * s);
  for (const LegendEntry& entry : legend_)
    textWidth = std::max(textWidth, swatch + swatchGap + pixelfont::widthOf(entry.label) * s);
  const int rows = static_cast<int>(lines.size() + legend_.size());
  // The half line is the space between figures and legend; the last 2 * s take off the gap below
  // the final row. Four lines and three legend entries at scale 1 give 70 + 5 + 6 - 2 = 79 pixels.
  const gdi::Rect box = gdi::Rect::sized(margin, margin, textWidth + 2 * padding,
                                         rows * lineHeight + lineHeight / 2 + 2 * padding - 2 * s);
  fill(frame, box, edge);
  // Inset by s on each side, the paper leaves a border of the edge colour.
  fill(frame, box.adjusted(s, s, -s, -s), paper);
  gdi::Point at{box.left + padding, box.top + padding};
  for (const std::string& line : lines) {
    write(frame, line, at, s);
    at.y += lineHeight;
  }
  at.y += lineHeight / 2;  // the legend apart from the counts
  for (const LegendEntry& entry : legend_) {
    fill(frame, gdi::Rect::sized(at.x, at.y, swatch, swatch), entry.colour);
    // The text is 8 units high and the swatch 6, so starting the text one unit higher centres the
    // two on each other.
    write(frame, entry.label, {at.x + swatch + swatchGap, at.y - s}, s);
    at.y += lineHeight;
  }
}
