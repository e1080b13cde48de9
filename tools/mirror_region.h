// Mirrors a region beside one of its sides.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void MirrorRegion(Editor& editor);

}  // namespace vellamor
