// Figures recorded once and painted again. A figure that depends on nothing
// but its own pose is drawn with turtle commands once, on a plain bitmap; its
// pixels are kept as spans around its centre, together with what drawing it
// leaves in the turtle, and painting it again fills the spans and leaves the
// turtle as drawing would have: the same pixels for a fraction of the work.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/gdi.h"

class TDSTurtle;

struct TDSTurtleFigure {
  std::vector<ColourSpan> pixels;       // around the centre, which is the turtle's home
  std::int16_t posX = 0, posY = 0;      // the current point it leaves, from its home
  std::optional<std::int16_t> heading;  // unset: left as it was
  std::optional<bool> penIsDown;        // unset: left as it was
  std::optional<COLORREF> brush;        // the turtle's own brush it leaves selected; none
};

// Draws a figure centred on (x, y).
using TDSFigureDrawing = std::function<void(TDSTurtle& turtle, std::int16_t x, std::int16_t y)>;

// Records what `draw` paints within `reach` pixels of its centre and leaves in
// the turtle. None when that depends on the turtle's state before (a figure
// that draws with the brush or heading it finds) or when it leaves a pen of
// its own selected: such a figure must be drawn each time.
[[nodiscard]] std::optional<TDSTurtleFigure> recordTurtleFigure(int reach,
                                                                const TDSFigureDrawing& draw);
