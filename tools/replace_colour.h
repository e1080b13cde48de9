// Replaces drawColour in a region by a chosen colour.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// "T": selects a region, lets the user choose the new colour in the colour chooser and
// gives every pixel of drawColour in the region that colour. drawColour is left as it
// was before; palette changes made in the chooser stay.
void ReplaceColour(Editor& editor);

// Sets every pixel of oldColour in (x1, y1)-(x2, y2) to newColour, bottom row first.
void ReplaceColourInArea(Editor& editor, int x1, int y1, int x2, int y2, int oldColour,
                         int newColour);

}  // namespace vellamor
