// Gives the lower end of every vertical run of drawColour the colour below it.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void TrimColourBottom(Editor& editor);

}  // namespace vellamor
