// The magnifier: edits a 50 x 50 area pixel by pixel, enlarged.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// "Z": places the area with a marker (Esc leaves with nothing changed, Enter edits),
// then edits it in the enlarged view until Esc writes it back. Editing takes the undo
// snapshot and sets undoReady. The cursor is shown again at the area's top left.
void Magnifier(Editor& editor);

}  // namespace vellamor
