// What the palette tools' options share: which colours are in use, moving and
// clearing palette entries, and redrawing the picture through colourMap.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

inline constexpr int kPaletteEntries = 256;

// A colour is in use while its colourCounts entry is not 0.
bool InUse(const EditorState& state, int colour);
int ColoursInUse(const EditorState& state);

// colourMap sends every colour to itself.
void ResetColourMap(EditorState& state);
// Entry colour becomes black: components 0, 0, 0 and palette value 0.
void ClearEntry(EditorState& state, int colour);
// The colour of entry from goes to entry to, colourMap sends from to to, and from is
// cleared. colourCounts is left to the caller.
void MoveEntry(EditorState& state, int from, int to);

// Counts the colours of the picture in screenStore, then clears the screen and shows
// the palette strip.
void CountAndShowPalette(Editor& editor);

// After colour numbers changed: the palette to the adapter, the stored picture
// recoloured through colourMap on the screen and kept in screenStore again.
void RedrawThroughColourMap(Editor& editor);

// The undo snapshot holds colour numbers of the palette before the change: undoing
// would recolour the picture, so there is nothing to undo any more.
void ForgetUndo(EditorState& state);

}  // namespace vellamor
