// Scales a region by typed horizontal and vertical factors.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Selects a region, asks for the two factors and redraws the region scaled from its
// upper-left corner; negative factors mirror it.
void ScaleRegion(Editor& editor);

// The scaling of a region once it is selected: copy its colours into a cell table
// (error 7 only when memory is exhausted), prompt for the factors on the top strip,
// then erase the region and draw one box per cell. Nothing changes before both
// factors are known, so a factor that cannot be converted leaves the picture alone.
void ScaleArea(Editor& editor, const Region& region);

}  // namespace vellamor
