/*
 * Bookkeeping on the 256 entries, with the redraw that carries it into the picture. Callers start
 * from ResetColourMap, record their changes in colourMap and the tables, and end with
 * RedrawThroughColourMap.
 */
#include "palette/palette_entries.h"

#include "palette/colour_tables.h"

namespace vellamor {

bool InUse(const EditorState& state, int colour) {
  return state.colourCounts[static_cast<std::size_t>(colour)] != 0;
}

int ColoursInUse(const EditorState& state) {
  int used = 0;
  for (int c = 0; c < kPaletteEntries; ++c) used += InUse(state, c) ? 1 : 0;
  return used;
}

void ResetColourMap(EditorState& state) {
  for (int c = 0; c < kPaletteEntries; ++c) {
    state.colourMap[static_cast<std::size_t>(c)] = static_cast<std::int16_t>(c);
  }
}

void ClearEntry(EditorState& state, int colour) {
  state.rgbValues[static_cast<std::size_t>(colour)] = {0, 0, 0};
  state.paletteValues[static_cast<std::size_t>(colour)] = 0;
}

// The entries must differ: from is cleared last, so moving an entry onto itself would wipe it.
void MoveEntry(EditorState& state, int from, int to) {
  const auto f = static_cast<std::size_t>(from);
  const auto t = static_cast<std::size_t>(to);
  state.rgbValues[t] = state.rgbValues[f];
  state.paletteValues[t] = state.paletteValues[f];
  state.colourMap[f] = static_cast<std::int16_t>(to);
  ClearEntry(state, from);
}

void CountAndShowPalette(Editor& editor) {
  CountColours(editor);
  editor.con.Clear();
  ShowCurrentPalette(editor);
}

// The stored picture is drawn afresh because CountColours leaves the screen inverted; the capture
// must follow the remap, or screenStore would keep the old colour numbers under the new palette.
void RedrawThroughColourMap(Editor& editor) {
  EditorState& s = editor.state;
  ApplyPalette(editor);
  editor.gfx.Put(0, 0, s.screenStore, PutAction::kReplace);
  RemapPicture(editor);
  editor.gfx.Capture(0, 0, s.MaxX(), s.MaxY(), s.screenStore);
  ForgetUndo(s);
}

void ForgetUndo(EditorState& state) {
  state.undoReady = false;
}

}  // namespace vellamor
