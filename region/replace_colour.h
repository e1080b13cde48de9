// Replaces drawColour in a region by a chosen colour.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// "T": selects a region, lets the user choose the new colour in the colour chooser and
// gives every pixel of drawColour in the region that colour. drawColour is left as it
// was before; palette changes made in the chooser stay.
void ReplaceColour(Editor& editor);

// Sets every pixel of oldColour in the region to newColour, bottom row first.
void ReplaceColourInArea(Editor& editor, const Region& region, int oldColour, int newColour);

}  // namespace vellamor
