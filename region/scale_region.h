// Scales a region by typed horizontal and vertical factors.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Selects a region, asks for the two factors and redraws the region scaled from its
// upper-left corner; negative factors mirror it.
void ScaleRegion(Editor& editor);

// The scaling of the rectangle (x1, y1)-(x2, y2) once it is selected: copy its colours
// into a cell table (error 7 only when memory is exhausted, before anything changes),
// erase it, prompt for the factors on the top strip and draw one box per cell.
void ScaleArea(Editor& editor, int x1, int y1, int x2, int y2);

}  // namespace vellamor
