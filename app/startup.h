// Start-up: the mode menu, the editor state and buffers for the chosen mode.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Shows the mode menu on the text screen and waits for a digit 1..6; returns it.
int ChooseMode(Editor& editor);
// Sets up EditorState, the buffers, the marker grid and the cursor for a ModeTable row.
void SetUpMode(Editor& editor, const ModeTableRow& row);
// Both, in order: the program's start.
void StartUp(Editor& editor);

}  // namespace vellamor
