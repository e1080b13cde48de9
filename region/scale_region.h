// Scales a region by typed horizontal and vertical factors.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void ScaleRegion(Editor& editor);

}  // namespace vellamor
