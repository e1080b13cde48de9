// The magnifier: edits a 50 x 50 area pixel by pixel, enlarged.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void Magnifier(Editor& editor);

}  // namespace vellamor
