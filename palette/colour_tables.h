// The colour-table routines: applying the palette tables to the adapter, showing,
// counting and remapping the colours of the 256-colour picture.
#pragma once

#include <cstdint>
#include <span>

#include "core/editor_state.h"

namespace vellamor {

// Makes the hardware palette agree with paletteValues (and, in mode 13, rgbValues,
// from which paletteValues and dacBlock are rebuilt).
void ApplyPalette(Editor& editor);
// Loads colour registers 0..255 from a 768-byte red, green, blue table.
void LoadColourRegisters(Editor& editor, std::span<const std::uint8_t> table);
// Prints "Current Palette:" and draws the 256 colours as a framed strip of lines.
void ShowCurrentPalette(Editor& editor);
// Counts the colours of the picture in screenStore into colourCounts (stopping at
// 32760), leaving the picture on the screen with its colours inverted.
void CountColours(Editor& editor);
// Sets every pixel of the 320 x 200 screen to colourMap[its colour].
void RemapPicture(Editor& editor);

}  // namespace vellamor
