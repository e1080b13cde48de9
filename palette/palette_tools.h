// The palette tools of the 256-colour mode.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void PaletteTools(Editor& editor);

}  // namespace vellamor
