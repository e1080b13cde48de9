// Quitting: the save question, the end screen and the end of the program.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Asks whether to save first (Y, N, or C to go back to the menu), shows the end
// screen "vellamor.end", waits for a key and ends the program. Returns only when
// the user cancels.
void QuitProgram(Editor& editor);

}  // namespace vellamor
