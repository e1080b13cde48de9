// Turns a region by a typed angle through the drawing language.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void RotateRegion(Editor& editor);

}  // namespace vellamor
