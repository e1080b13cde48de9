// Gives the lower end of every vertical run of drawColour the colour below it.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// F6: selects a region and shortens every vertical run of drawColour in it by its
// lowest pixel.
void TrimColourBottom(Editor& editor);

// Rows top to bottom: each pixel of the colour in the region takes the colour
// of the pixel below it as it is at that moment, so only the lowest pixel of a run
// changes. The row below the region is read, never written; a run standing on the
// last screen row has nothing below it and keeps its colour.
void TrimColourInArea(Editor& editor, const Region& region, int colour);

}  // namespace vellamor
