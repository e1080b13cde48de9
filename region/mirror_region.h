// Mirrors a region beside one of its sides.
#pragma once

#include "core/editor_state.h"
#include "platform/keys.h"

namespace vellamor {

// "M": selects a region, waits for an arrow key (Esc leaves) and mirrors the region
// beside the side the arrow points to.
void MirrorRegion(Editor& editor);

// Draws the mirror image of the region directly beside its side in the direction, its
// first row or column next to the region. Mirrored pixels that fall off the screen
// are not drawn; the region itself is unchanged.
void MirrorArea(Editor& editor, const Region& region, Direction side);

}  // namespace vellamor
