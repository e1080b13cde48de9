// The palette tools' menu screen and the working variables of one stay there.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Lives from entering the palette tools to leaving them with Esc; all 0 on entry.
struct PaletteToolsStay {
  int textColour = 0;   // the menu's text colour, chosen again at every redraw
  int coloursUsed = 0;  // colours in use at the last count of E or F; shown when not 0
};

// The brightest palette entry (greatest red + green + blue, the lowest on ties), or
// previous when every entry is black.
int MenuTextColour(const EditorState& state, int previous);

// Clears the screen and draws the menu in the brightest colour: the palette strip,
// the title on the bottom row, the options, and the colour count when there is one.
void DrawPaletteToolsMenu(Editor& editor, PaletteToolsStay& stay);

}  // namespace vellamor
