// The colour chooser: picks drawColour and edits the hardware palette.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// F1: the chooser of the mode's colour class; drawColour is left as chosen.
void ColourChooser(Editor& editor);

// Runs the chooser to pick a colour for a command (a fill's border, a replacement)
// and returns the chosen colour; drawColour is left as it was before. Palette changes
// made in the chooser stay.
int ChooseColour(Editor& editor);

}  // namespace vellamor
