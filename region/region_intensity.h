// Brightens or darkens a region of the 256-colour picture through shifted palette entries.
#pragma once

#include "core/editor_state.h"

namespace vellamor {

void AdjustRegionIntensity(Editor& editor, int factor, int x1, int y1, int x2, int y2);

}  // namespace vellamor
