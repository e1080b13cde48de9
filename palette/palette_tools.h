// The palette tools of the 256-colour mode: a menu screen that clears, packs, merges,
// folds, counts and moves the colours of the picture.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

// Runs the menu until Esc. The caller is in mode 13 with the cursor hidden. The
// picture stays in screenStore the whole time (an error at a prompt finds it there,
// as it was before that option); on return it is on the screen with the palette as
// the options left it.
void PaletteTools(Editor& editor);

}  // namespace vellamor
