// Palette files (".PAL"): the screen-file layout up to the end of the colour data.
//
// Offsets, little-endian: 0 screenMode, 2 maxX, 4 maxY, 6 maxColour, 8 modeChoice,
// 10 cursorX, 12 cursorY (int16 each), 14 imageCells (int32, its upper half then
// overwritten by the palette block), 16 paletteValues(0..maxColour) as int32, and in
// mode 13 the red, green and blue int16 of colours 0..255 after them.
#pragma once

#include <cstdint>

#include "core/editor_state.h"

namespace vellamor {

inline constexpr int kPaletteBlockOffset = 16;

// Where the colour data of the current mode ends: 16 + 4 x (maxColour + 1), and
// 1536 bytes of red, green and blue further in mode 13. A palette file is this long;
// a screen file's gap byte lies here.
std::int64_t ColourDataEnd(const EditorState& state);

// Writes the header fields and the colour data of the current mode into the open file.
void WriteColourData(Editor& editor);

// Asks for a name and writes the palette file, replacing one of that name.
void SavePaletteFile(Editor& editor);

// Replaces (paletteLoadMode 0), merges (-1) or loads the default palette file (-13).
void LoadPaletteFile(Editor& editor);

}  // namespace vellamor
