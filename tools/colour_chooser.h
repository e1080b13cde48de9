// The colour chooser: picks drawColour and edits the hardware palette.
#pragma once

#include <string_view>

#include "core/editor_state.h"

namespace vellamor {

// What the chooser asks on the status strip when it picks the drawing colour.
inline constexpr std::string_view kDrawingColourQuestion =
    "Colour chooser: the drawing colour and its palette, Enter takes it";
// What it asks when it picks a fill's border colour.
inline constexpr std::string_view kBorderColourQuestion =
    "Fill: choose the border colour, Enter takes it";

// F1: the chooser of the mode's colour class; drawColour is left as chosen. The
// question goes on the status strip, with the colour the chooser is at.
void ColourChooser(Editor& editor, std::string_view question = kDrawingColourQuestion);

// Runs the chooser to pick a colour for a command (a fill's border, a replacement)
// and returns the chosen colour; drawColour is left as it was before. Palette changes
// made in the chooser stay.
int ChooseColour(Editor& editor, std::string_view question);

}  // namespace vellamor
