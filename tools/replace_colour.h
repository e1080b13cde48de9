// Replaces drawColour in a region by a chosen colour.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void ReplaceColour(Editor& editor);

}  // namespace vellamor
