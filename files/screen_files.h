// Screen files (".scn"): the palette-file layout, one gap byte, then the whole
// screenStore buffer, imageCells + 1 cells of 8 bytes, as the menu captured it
// (files/colour_file_layout.h).
#pragma once

#include <string>

#include "core/editor_state.h"

namespace vellamor {

// The name shown after "Please use " for a file's mode number.
std::string ScreenModeName(int fileMode);

// Asks for a name and writes screenStore, the palette and the cursor position,
// replacing a file of that name. Prints "Saving..." and the progress figure.
void SaveScreenFile(Editor& editor);

// Writes them as SaveScreenFile does, without a prompt or the progress figure, to the
// screen file that PictureFileNotes names.
void SaveScreenFileAgain(Editor& editor);

// Asks for a name and reads a screen file of the current mode back into screenStore,
// the palette tables and the cursor position. Draws nothing. The whole file is read
// and checked first: a missing, empty, short or damaged file, or one of another
// mode, gives its message and leaves picture, palette and cursor as they were.
void LoadScreenFile(Editor& editor);

}  // namespace vellamor
