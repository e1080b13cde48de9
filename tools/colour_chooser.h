// The colour chooser: picks drawColour and edits the hardware palette.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void ColourChooser(Editor& editor);

}  // namespace vellamor
