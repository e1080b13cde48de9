// The colour-table routines: applying the palette tables to the adapter, showing,
// counting and remapping the colours of the 256-colour picture.
#pragma once

#include <cstdint>
#include <span>

#include "core/editor_state.h"
#include "platform/dac_value.h"

namespace vellamor {

// Makes the hardware palette agree with paletteValues (and, in the 256-colour mode,
// rgbValues, from which paletteValues and the 256 colour registers are set).
void ApplyPalette(Editor& editor);
// The adapter half of ApplyPalette, for any tables of the mode: in the 256-colour mode
// all 256 colour registers from rgbValues; in the others every attribute whose value is
// not 0 ("not set"), so that the others keep the mode's default colours.
void ApplyColourTables(GraphicsServices& gfx, const ModeTableRow& mode,
                       std::span<const std::int32_t> paletteValues,
                       std::span<const Rgb6> rgbValues);
// Prints "Current Palette:" and draws the 256 colours as a framed strip of lines.
void ShowCurrentPalette(Editor& editor);
// Counts the colours of the picture in screenStore into colourCounts (stopping at
// 32760), leaving the picture on the screen with its colours inverted.
void CountColours(Editor& editor);
// Sets every pixel of the 320 x 200 screen to colourMap[its colour].
void RemapPicture(Editor& editor);

}  // namespace vellamor
