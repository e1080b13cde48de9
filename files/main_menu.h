// The text-screen menu: screen files, palette files, file list, manual, quit.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void MainMenu(Editor& editor);

// Ctrl+S: the picture written again to the screen file it was last saved to or
// loaded from (or started with), as the menu's save writes it, with a notice in the
// title. With no file yet, the menu's screen and its save prompt, as "B" there, and
// back to the picture. The caller hides the cursor before and shows it after.
void SaveAgain(Editor& editor);

}  // namespace vellamor
