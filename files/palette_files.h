// Palette files (".PAL"): the screen-file layout up to the end of the colour data
// (files/colour_file_layout.h).
#pragma once

#include "core/editor_state.h"
#include "files/colour_file_layout.h"

namespace vellamor {

// How LoadPaletteFile takes the file's colours.
enum class PaletteLoad {
  kReplace,      // ask for a name; every entry is replaced, zeros included
  kMerge,        // ask for a name; only the file's entries that are not 0 are taken
  kDefaultFile,  // replace from "Vellamor.pal" without asking (start-up)
};

// The palette tables of the state as a file stores them.
ColourTables TablesOf(const EditorState& state);

// Asks for a name and writes the palette file, replacing one of that name.
void SavePaletteFile(Editor& editor);

// Loads a palette file into paletteValues (and rgbValues in the 256-colour mode). A
// missing or empty file, or one of another mode, gives its message and changes
// nothing; so does a file too short for its colour data (error 62).
void LoadPaletteFile(Editor& editor, PaletteLoad how);

}  // namespace vellamor
