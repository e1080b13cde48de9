// The palette tools' options that rearrange the palette without changing the look of
// the picture: clearing the unused entries, packing the used ones at the low end,
// and moving them to a block at a chosen entry.
#pragma once

#include "core/editor_state.h"
#include "palette/palette_tools_menu.h"

namespace vellamor {

// Option A: every entry that no pixel uses becomes black.
void EliminateUnusedColours(Editor& editor);

// Option B: the used entries move down into the unused ones below them, keeping their
// order, so that they fill entries 0, 1, 2, ...
void CompressPalette(Editor& editor);

// Option F with the start the user typed: the used colours move to the block from
// start on, those at or above start first, then those below it, each group in its
// old order. A start below 1, or one that leaves no room for every used colour below
// entry 255, is refused with a message and changes nothing.
void RemapToNewPosition(Editor& editor, PaletteToolsStay& stay, int start);

}  // namespace vellamor
